#pragma once
// The lists of live physics components the physics step walks. Private to engine_physics.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine {

class Collider;
class RagdollComponent;
class Rigidbody;

struct PhysicsRegistry {
    std::vector<Rigidbody*> Rigidbodies;
    std::vector<Collider*> Statics;
    std::vector<RagdollComponent*> Ragdolls;       // enabled ones
    std::vector<RagdollComponent*> BuiltRagdolls;  // every one holding bodies

    // Empty outside PhysicsSystem::Start/Stop: components register while they hold bodies,
    // and Stop drops what is left.
    static PhysicsRegistry& Get();

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }
};

}  // namespace Engine
