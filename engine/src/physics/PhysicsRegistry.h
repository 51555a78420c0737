#pragma once
// The lists of live physics components the physics step walks. Private to engine_physics.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Collider;
class RagdollComponent;
class Rigidbody;

struct PhysicsRegistry {
    // The Rigidbodies the step syncs with their objects; a ragdoll's parts are not listed (their
    // ragdoll places them).
    std::vector<Rigidbody*> Rigidbodies;
    std::vector<Collider*> Statics;
    std::vector<RagdollComponent*> Ragdolls;       // enabled ones
    std::vector<RagdollComponent*> BuiltRagdolls;  // every one holding bodies

    // Empty outside PhysicsSystem::Start/Stop: components register while they hold bodies,
    // and Stop drops what is left.
    static PhysicsRegistry& Get();

    // Each listed component keeps its place in the list (`slot`, a member of its own, npos when
    // it is not listed), so that adding and removing cost the same however long the list is: a
    // removal moves the last item into the gap. Adding a listed item, or removing one that is
    // not, does nothing.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    template <class T>
    static void Add(std::vector<T*>& list, T* item, std::size_t T::*slot) {
        if (item->*slot != npos) return;
        item->*slot = list.size();
        list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item, std::size_t T::*slot) {
        const std::size_t at = item->*slot;
        if (at >= list.size() || list[at] != item) return;
        list[at] = list.back();
        list[at]->*slot = at;
        list.pop_back();
        item->*slot = npos;
    }
};

}  // namespace Engine
