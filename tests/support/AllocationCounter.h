#pragma once
// Counts the heap allocations of this executable, to check that code paths which must not
// allocate (raising a listener list, an update pass, a unit's death) do not. Every allocation
// function is counted: all forms of the global operator new (plain, array, aligned, nothrow) and
// the C allocation functions (malloc, calloc, realloc, aligned_alloc, posix_memalign, memalign,
// valloc, pvalloc), so libraries that allocate through malloc (Bullet, SQLite, the C library) are
// seen too. Link the object library test_support_allocations to get it; never link it into the game.
//
// Under AddressSanitizer the sanitizer owns the C allocation functions: only the operator new
// forms are counted there, and CountsCAllocations() says so.

#include <cstddef>

namespace Testing {
// Allocations so far (each successful call of an allocation function counts one; a realloc counts
// one whether it moves the block or not, as it may).
std::size_t AllocationCount();
// Calls of a deallocation function (operator delete forms, free) with a non-null pointer.
std::size_t DeallocationCount();
// Whether the C allocation functions are counted in this build (not under AddressSanitizer).
bool CountsCAllocations();
}  // namespace Testing
