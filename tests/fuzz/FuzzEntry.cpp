// libFuzzer's entry points for one target, chosen at compile time (BRINDLEFORT_FUZZ_TARGET).

#include <cstddef>
#include <cstdint>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::BRINDLEFORT_FUZZ_TARGET({data, size});
    return 0;
}
