#pragma once
// The heap behind every block Bullet allocates (bodies, shapes, broadphase proxies and tree
// nodes, contact manifolds, the world's arrays). Bullet allocates and frees small blocks all the
// time: a body entering the world makes a broadphase proxy and tree nodes, a body waking up
// moves between the broadphase's trees. This heap keeps freed blocks in free lists by size class
// and hands them out again, so once a level has warmed up the physics stops calling malloc (a
// unit's death, a body waking, a step).
//
// Blocks up to kLargestPooled bytes are pooled in power-of-two size classes; larger ones (level
// meshes, Bullet's own pools) go to malloc and back. Pooled memory is kept for the process's
// life: the free lists only grow to the most blocks of each class ever in use at once (plus what
// Reserve adds), until a scene unloads (TrimToReserved). Thread-safe; under AddressSanitizer the blocks in
// the free lists are poisoned, so a use after free of a Bullet block is still reported.
//
// Install() must come before Bullet allocates its first block (a block freed here must have
// come from here): the physics module installs it when it is loaded, and again (a no-op) when
// its first shape or world is made.

#include <array>
#include <cstddef>

namespace Engine::Physics::BulletHeap {

inline constexpr std::size_t kClassCount = 10;  // 32, 64, ... 16384 bytes, header included
inline constexpr std::size_t kLargestPooled = std::size_t{32} << (kClassCount - 1);

// Blocks handed out per size class since the process started (pooled classes only).
using Tally = std::array<std::size_t, kClassCount>;

void Install();
Tally Taken();
// Tally of b minus a, class by class (b taken after a).
Tally Between(const Tally& a, const Tally& b);
// Puts that many more blocks of each class in the free lists, so that later demand up to that
// much more is met without malloc (an object pool made at load time warms the heap this way).
void Reserve(const Tally& blocks);
// The reverse, when what reserved them is gone: gives up to that many free blocks of each class
// back to malloc, so that pools made and dropped level after level do not grow the heap.
void Unreserve(const Tally& blocks);
// Gives every free block beyond what reservations still hold back to malloc: called when a scene
// has gone (a level's bodies with it), so its peak does not stay in the free lists.
void TrimToReserved();
// Blocks waiting in the free lists, all classes.
std::size_t FreeBlocks();

}  // namespace Engine::Physics::BulletHeap
