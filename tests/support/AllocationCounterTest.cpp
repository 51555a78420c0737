/*
 * Checks the allocation counter itself by running one allocation and one matching free through a
 * table of allocation functions and comparing the counts before and after. Each table entry is a
 * small function, so the first test can loop over them with the same two checks. Blocks pass
 * through g_sink, whose volatile writes keep the pairs from being optimised away. Entries for the
 * C functions are passed over where the build does not count them.
 */
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <cstdlib>
#include <functional>
#include <new>

namespace {

// Kept in a volatile place so that the compiler cannot drop an allocation whose block is unused.
void* volatile g_sink = nullptr;

struct Form {
    const char* name;
    bool cLibrary;  // one of the C allocation functions
    // Must make exactly one allocation and one free, because the test expects both counts to rise
    // by exactly 1.
    std::function<void()> allocateAndFree;
};

const Form kForms[] = {
    {"operator new", false,
     [] {
         g_sink = ::operator new(24);
         ::operator delete(g_sink);
     }},
    {"operator new[]", false,
     [] {
         g_sink = ::operator new[](24);
         ::operator delete[](g_sink);
     }},
#ifdef __cpp_sized_deallocation
    {"sized delete", false,
     [] {
         g_sink = ::operator new(24);
         ::operator delete(g_sink, 24);
     }},
#endif
    {"nothrow new", false,
     [] {
         g_sink = ::operator new(24, std::nothrow);
         ::operator delete(g_sink, std::nothrow);
     }},
    {"nothrow new[]", false,
     [] {
         g_sink = ::operator new[](24, std::nothrow);
         ::operator delete[](g_sink, std::nothrow);
     }},
    {"aligned new", false,
     [] {
         g_sink = ::operator new (24, std::align_val_t{64});
         ::operator delete (g_sink, std::align_val_t{64});
     }},
    {"aligned new[]", false,
     [] {
         g_sink = ::operator new[](24, std::align_val_t{64});
         ::operator delete[](g_sink, std::align_val_t{64});
     }},
    {"aligned nothrow new", false,
     [] {
         g_sink = ::operator new (24, std::align_val_t{64}, std::nothrow);
         ::operator delete (g_sink, std::align_val_t{64}, std::nothrow);
     }},
    {"new expression of an over-aligned type", false,
     [] {
         // An alignment of 128 is above what plain operator new promises, so the new expression
         // itself has to choose the aligned form.
         struct alignas(128) Wide {
             char bytes[128];
         };
         Wide* w = new Wide;
         g_sink = w;
         delete w;
     }},
    {"malloc", true,
     [] {
         g_sink = std::malloc(24);
         std::free(g_sink);
     }},
    {"calloc", true,
     [] {
         g_sink = std::calloc(3, 8);
         std::free(g_sink);
     }},
    {"realloc of null", true,
     [] {
         g_sink = std::realloc(nullptr, 24);
         std::free(g_sink);
     }},
    {"aligned_alloc", true,
     [] {
         // The size is a multiple of the alignment (128 = 2 x 64), as C11 asked of aligned_alloc.
         g_sink = std::aligned_alloc(64, 128);
         std::free(g_sink);
     }},
    {"posix_memalign", true,
     [] {
         void* p = nullptr;
         // Returns an error code and hands the block over through p, unlike the other forms.
         if (posix_memalign(&p, 64, 24) == 0) g_sink = p;
         std::free(p);
     }},
    {"memalign", true,
     [] {
         g_sink = memalign(64, 24);
         std::free(g_sink);
     }},
};

TEST(AllocationCounter, CountsOneAllocationAndOneFreeForEveryAllocationFunction) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        if (form.cLibrary && !Testing::CountsCAllocations()) continue;  // the sanitizer's own
        // The counts run for the whole process, test framework included, so only differences mean
        // anything.
        const std::size_t allocations = Testing::AllocationCount();
        const std::size_t frees = Testing::DeallocationCount();
        form.allocateAndFree();
        EXPECT_EQ(Testing::AllocationCount() - allocations, 1u);
        EXPECT_EQ(Testing::DeallocationCount() - frees, 1u);
    }
}

TEST(AllocationCounter, AGrowingReallocCountsAsAnAllocation) {
    if (!Testing::CountsCAllocations()) GTEST_SKIP() << "the sanitizer owns the C allocation functions";
    void* p = std::malloc(8);
    // Read after the malloc, so that only the realloc from 8 bytes to 1 MiB falls inside the
    // measured span.
    const std::size_t before = Testing::AllocationCount();
    p = std::realloc(p, 1 << 20);
    g_sink = p;
    EXPECT_EQ(Testing::AllocationCount() - before, 1u);
    std::free(p);
}

}  // namespace
