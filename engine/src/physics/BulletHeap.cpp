#include "BulletHeap.h"

#include "engine/scene/FreeMemory.h"

#include <LinearMath/btAlignedAllocator.h>
#include <sanitizer/asan_interface.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace Engine::Physics::BulletHeap {

namespace {

// In front of every block: its size class (kLarge for blocks straight from malloc) and, while
// the block is free, the next free block of its class. Sixteen bytes keep the block aligned as
// malloc's are.
struct alignas(16) Header {
    std::uint32_t Class;
    Header* Next;
};
static_assert(sizeof(Header) == 16);

constexpr std::uint32_t kLarge = 0xffffffffu;

// Plain data with constant initialisation and no destructor: Bullet blocks freed by static
// destructors at exit still find the heap in place.
struct State {
    std::atomic_flag Lock = ATOMIC_FLAG_INIT;
    std::atomic<bool> Installed{false};
    Header* Free[kClassCount] = {};
    std::size_t FreeCount = 0;
    Tally Taken = {};
    Tally Reserved = {};  // put aside by Reserve and not yet given back by Unreserve
};
constinit State g_state;

class Guard {
public:
    Guard() {
        while (g_state.Lock.test_and_set(std::memory_order_acquire)) g_state.Lock.wait(true);
    }
    ~Guard() {
        g_state.Lock.clear(std::memory_order_release);
        g_state.Lock.notify_one();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
};

std::size_t ClassBytes(std::uint32_t c) { return std::size_t{32} << c; }

std::uint32_t ClassOf(std::size_t total) {
    std::uint32_t c = 0;
    while (ClassBytes(c) < total) ++c;
    return c;
}

void* Payload(Header* h) { return h + 1; }

Header* NewBlock(std::uint32_t c) {
    auto* h = static_cast<Header*>(std::malloc(ClassBytes(c)));
    if (h) h->Class = c;
    return h;
}

// Takes the lock.
void PushFree(Header* h) {
    ASAN_POISON_MEMORY_REGION(Payload(h), ClassBytes(h->Class) - sizeof(Header));
    h->Next = g_state.Free[h->Class];
    g_state.Free[h->Class] = h;
    ++g_state.FreeCount;
}

void* Allocate(std::size_t size) {
    const std::size_t total = size + sizeof(Header);
    if (total < size) return nullptr;
    if (total > kLargestPooled) {
        auto* h = static_cast<Header*>(std::malloc(total));
        if (!h) return nullptr;
        h->Class = kLarge;
        return Payload(h);
    }
    const std::uint32_t c = ClassOf(total);
    Header* h = nullptr;
    {
        Guard guard;
        ++g_state.Taken[c];
        h = g_state.Free[c];
        if (h) {
            g_state.Free[c] = h->Next;
            --g_state.FreeCount;
        }
    }
    if (h) {
        ASAN_UNPOISON_MEMORY_REGION(Payload(h), ClassBytes(c) - sizeof(Header));
    } else {
        h = NewBlock(c);
        if (!h) return nullptr;
    }
    return Payload(h);
}

void Release(void* p) {
    if (!p) return;
    Header* h = static_cast<Header*>(p) - 1;
    if (h->Class == kLarge) {
        std::free(h);
        return;
    }
    Guard guard;
    PushFree(h);
}

}  // namespace

void Install() {
    if (g_state.Installed.exchange(true)) return;
    btAlignedAllocSetCustom(&Allocate, &Release);
}

Tally Taken() {
    Guard guard;
    return g_state.Taken;
}

Tally Between(const Tally& a, const Tally& b) {
    Tally out{};
    for (std::size_t c = 0; c < kClassCount; ++c) out[c] = b[c] >= a[c] ? b[c] - a[c] : 0;
    return out;
}

void Reserve(const Tally& blocks) {
    {
        Guard guard;
        for (std::size_t c = 0; c < kClassCount; ++c) g_state.Reserved[c] += blocks[c];
    }
    for (std::uint32_t c = 0; c < kClassCount; ++c) {
        for (std::size_t i = 0; i < blocks[c]; ++i) {
            Header* h = NewBlock(c);
            if (!h) throw std::bad_alloc();
            Guard guard;
            PushFree(h);
        }
    }
}

void Unreserve(const Tally& blocks) {
    {
        Guard guard;
        for (std::size_t c = 0; c < kClassCount; ++c)
            g_state.Reserved[c] -= std::min(g_state.Reserved[c], blocks[c]);
    }
    for (std::uint32_t c = 0; c < kClassCount; ++c) {
        for (std::size_t i = 0; i < blocks[c]; ++i) {
            Header* h = nullptr;
            {
                Guard guard;
                h = g_state.Free[c];
                if (!h) break;
                g_state.Free[c] = h->Next;
                --g_state.FreeCount;
            }
            ASAN_UNPOISON_MEMORY_REGION(Payload(h), ClassBytes(c) - sizeof(Header));
            std::free(h);
        }
    }
}

void TrimToReserved() {
    for (std::uint32_t c = 0; c < kClassCount; ++c) {
        Header* spare = nullptr;
        {
            Guard guard;
            // Keep the reserved blocks at the head of the list; take the rest off it.
            Header** link = &g_state.Free[c];
            for (std::size_t kept = 0; *link && kept < g_state.Reserved[c]; ++kept) link = &(*link)->Next;
            spare = *link;
            *link = nullptr;
            for (Header* h = spare; h; h = h->Next) --g_state.FreeCount;
        }
        while (spare) {
            Header* next = spare->Next;
            ASAN_UNPOISON_MEMORY_REGION(Payload(spare), ClassBytes(c) - sizeof(Header));
            std::free(spare);
            spare = next;
        }
    }
}

std::size_t FreeBlocks() {
    Guard guard;
    return g_state.FreeCount;
}

namespace {
// Installed when the physics module is loaded, before anything can make a Bullet object; and
// trimmed whenever a scene has gone.
[[maybe_unused]] const bool g_installedAtLoad =
    (Install(), Engine::FreeMemory::AddReleaser(&TrimToReserved), true);
}  // namespace

}  // namespace Engine::Physics::BulletHeap
