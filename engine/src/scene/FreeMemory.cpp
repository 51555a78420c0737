#include "engine/scene/FreeMemory.h"

#include <array>
#include <cstddef>

// After a C library header: it says which C library this is.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine::FreeMemory {

namespace {

// Plain data filled at load time: no allocation, no destructor order to mind.
struct Releasers {
    std::array<void (*)(), 8> List{};
    std::size_t Count = 0;
};
constinit Releasers g_releasers;

}  // namespace

void AddReleaser(void (*release)()) {
    if (g_releasers.Count < g_releasers.List.size()) g_releasers.List[g_releasers.Count++] = release;
}

void ReturnToSystem() {
    for (std::size_t i = 0; i < g_releasers.Count; ++i) g_releasers.List[i]();
#if defined(__GLIBC__)
    // Keeps nothing spare in the heap: costs a walk over its free blocks (a millisecond or two
    // after a level), once per scene unloaded.
    malloc_trim(0);
#endif
}

}  // namespace Engine::FreeMemory
