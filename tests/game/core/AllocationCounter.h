#pragma once
// Counts calls of the global operator new in this test executable, to check that code paths
// which must not allocate (raising a listener list) do not.

#include <cstddef>

namespace Testing {
std::size_t AllocationCount();
}
