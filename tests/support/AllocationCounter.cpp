/*
 * Counts heap allocations and frees by replacing the C allocation functions and the global
 * operator new and delete, each of which forwards to the underlying allocator. Both groups add to
 * the same two atomic totals, which the Testing functions read. The operators go through the Raw
 * functions, not the counted malloc, so that nothing is counted twice. With AddressSanitizer the C
 * functions keep the sanitizer's versions and only the operators count. The totals are never
 * reset, so a measurement is the difference between two readings.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro; Clang is asked through __has_feature below.
#define BRINDLEFORT_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check has an #if of its own because a compiler without __has_feature could not parse the
// call, even behind a defined() test in the same condition.
#define BRINDLEFORT_SANITIZED_HEAP 1
#endif
#endif

namespace {
// Both totals are initialised at compile time, so they are ready for allocations made by static
// constructors in other files.
std::atomic<std::size_t> g_allocations{0};
std::atomic<std::size_t> g_deallocations{0};

// A null result is a failed request and is not counted. Relaxed order is enough, as no other data
// depends on the totals.
void CountAllocation(const void* p) {
    if (p) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
void CountDeallocation(const void* p) {
    if (p) g_deallocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#ifndef BRINDLEFORT_SANITIZED_HEAP
// The C library's own allocator behind the replaced C functions. glibc exports these names, so
// the replacements below can forward without calling themselves.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* p);
}

namespace {
void* RawAllocate(std::size_t size) { return __libc_malloc(size); }
void* RawAllocateAligned(std::size_t alignment, std::size_t size) { return __libc_memalign(alignment, size); }
void RawFree(void* p) { __libc_free(p); }
// Subtracting one flips the lowest set bit and those below it: 8 & 7 is 0, but 12 & 11 is 8. Zero
// is ruled out first.
bool IsPowerOfTwo(std::size_t n) { return n && !(n & (n - 1)); }
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    void* p = __libc_malloc(size);
    CountAllocation(p);
    return p;
}
void* calloc(std::size_t count, std::size_t size) {
    void* p = __libc_calloc(count, size);
    CountAllocation(p);
    return p;
}
// A successful call counts as one allocation whether or not the block moves. Resizing does not
// count the old block as freed, so the two totals need not match after a realloc.
void* realloc(void* old, std::size_t size) {
    void* p = __libc_realloc(old, size);
    CountAllocation(p);
    if (old && !size) CountDeallocation(old);  // realloc(p, 0) frees p
    return p;
}
void* memalign(std::size_t alignment, std::size_t size) {
    void* p = __libc_memalign(alignment, size);
    CountAllocation(p);
    return p;
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    void* p = __libc_memalign(alignment, size);
    CountAllocation(p);
    return p;
}
// Reports failure by its return value and leaves *out untouched. With 8-byte pointers an alignment
// of 16 passes, while 4 is too small and 24 is not a power of two.
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (!IsPowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    CountAllocation(p);
    *out = p;
    return 0;
}
void* valloc(std::size_t size) {
    void* p = __libc_valloc(size);
    CountAllocation(p);
    return p;
}
void* pvalloc(std::size_t size) {
    void* p = __libc_pvalloc(size);
    CountAllocation(p);
    return p;
}
void free(void* p) {
    CountDeallocation(p);
    __libc_free(p);
}
}
#else
namespace {
void* RawAllocate(std::size_t size) { return std::malloc(size); }
// The size is rounded up: 20 bytes at alignment 16 become (20 + 15) / 16 * 16 = 32.
void* RawAllocateAligned(std::size_t alignment, std::size_t size) {
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
void RawFree(void* p) { std::free(p); }
}  // namespace
#endif

namespace Testing {
std::size_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
std::size_t DeallocationCount() { return g_deallocations.load(std::memory_order_relaxed); }
// Tells a test whether malloc and its relatives are counted, so that it does not expect C
// allocations to show up under the sanitizer.
bool CountsCAllocations() {
#ifdef BRINDLEFORT_SANITIZED_HEAP
    return false;
#else
    return true;
#endif
}
}  // namespace Testing

// The operator new forms allocate from the raw C allocator, so one allocation counts once.
namespace {
// A request for zero bytes becomes one byte, because operator new must return a non-null pointer
// even then, and the throwing forms treat null as out of memory.
void* NewOrNull(std::size_t size) {
    void* p = RawAllocate(size ? size : 1);
    CountAllocation(p);
    return p;
}
// Takes the size first, as operator new does, whereas RawAllocateAligned takes the alignment
// first.
void* NewAlignedOrNull(std::size_t size, std::align_val_t alignment) {
    void* p = RawAllocateAligned(static_cast<std::size_t>(alignment), size ? size : 1);
    CountAllocation(p);
    return p;
}
// Serves plain and aligned blocks alike, since the C library's free accepts both.
void Delete(void* p) noexcept {
    CountDeallocation(p);
    RawFree(p);
}
}  // namespace

// The throwing forms turn null into bad_alloc; the nothrow forms hand the null to the caller.
void* operator new(std::size_t size) {
    if (void* p = NewOrNull(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = NewOrNull(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return NewOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return NewOrNull(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = NewAlignedOrNull(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = NewAlignedOrNull(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NewAlignedOrNull(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NewAlignedOrNull(size, alignment);
}

// Every form ends in the same Delete, so the size and alignment arguments can be ignored.
void operator delete(void* p) noexcept { Delete(p); }
void operator delete[](void* p) noexcept { Delete(p); }
void operator delete(void* p, std::size_t) noexcept { Delete(p); }
void operator delete[](void* p, std::size_t) noexcept { Delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Delete(p); }
void operator delete(void* p, std::align_val_t) noexcept { Delete(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Delete(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Delete(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Delete(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Delete(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Delete(p); }
