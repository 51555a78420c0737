#pragma once
// Counts calls of the global operator new in this executable, to check that code paths which
// must not allocate (raising a listener list, an update pass) do not. Link the object library
// test_support_allocations to get it.

#include <cstddef>

namespace Testing {
std::size_t AllocationCount();
}
