#pragma once
// A scene pool of copies of one template object, so enemies and bullets are re-used instead of
// created and destroyed during play. Configured in the scene: the template, how many copies to
// make at wake-up, the node handed-out copies live under (content) and an optional node idle
// copies are parked under (pool storage; without one, idle copies stay where they are).
//
//     auto& pool = holder.AddComponent<ComponentPoolFactory>(&bulletTemplate, 20, &bulletsNode);
//     BulletView* bullet = pool.Get<BulletView>();       // active, under the content node
//     pool.Release(bullet);                               // inactive, back in the idle queue
//
// Idle copies are handed out first-released first; a copy is cloned only when none is idle,
// so a pool grows to its peak demand and never shrinks. The pool owns its copies: only Dispose
// destroys them. Copies destroyed behind its back are dropped from its lists when met.
//
// Handing out and taking back allocate nothing once the pool has reached its peak: the index
// of copies in use and the idle queue take their nodes and blocks from a resource of the pool's
// own that keeps what they give back for the next ones.

#include "game/core/IComponentPoolFactory.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <cstddef>
#include <deque>
#include <memory_resource>
#include <unordered_map>
#include <vector>

namespace Game::UI::Pool {

class ComponentPoolFactory : public Engine::Behaviour, public IComponentPoolFactory {
public:
    ComponentPoolFactory() = default;
    ComponentPoolFactory(Engine::GameObject* prefab, int count, Engine::Transform* content,
                         Engine::Transform* poolStorage = nullptr);
    // Scene data, for builders that add the pool first (inside a BuildScope, before it wakes).
    void Configure(Engine::GameObject* prefab, int count, Engine::Transform* content,
                   Engine::Transform* poolStorage = nullptr);

    Engine::Transform* Content() const override { return _content.Get(); }
    int CountInstances() const override { return static_cast<int>(_instances.size()); }

    void ReleaseAllInstances() override;
    // Makes every in-use copy idle (first in line to be handed out again), without touching
    // the objects: they stay active and where they are.
    void PutInstancesToPool();
    // Deactivates every idle copy.
    void HideUnusedInstances();
    void Dispose() override;

    std::size_t CountIdle() const { return _pool.size(); }

protected:
    // Wake-up: makes `_count` idle, deactivated copies (unless copies are in use already).
    void Awake() override;

    Engine::Component* TakeCopy(int sublingIndex, ComponentLookup lookup) override;
    void ReleaseCopy(Engine::GameObject& copy) override;

private:
    void Park(Engine::GameObject& copy);
    void AddInstance(Engine::GameObject& copy);
    void RemoveInstance(std::size_t index);

    Engine::Handle<Engine::GameObject> _prefab;
    int _count = 0;
    Engine::Handle<Engine::Transform> _content;
    Engine::Handle<Engine::Transform> _poolStorage;
    // Copies in use. Enumerated in insertion order (removal swaps in the last), so runs repeat.
    struct Instance {
        Engine::Handle<Engine::GameObject> copy;
        const Engine::GameObject* key;  // the map's key, valid even once the copy is gone
    };
    using Queue = std::pmr::deque<Engine::Handle<Engine::GameObject>>;
    // Recycles the nodes of _instanceIndex and the blocks of _pool (declared before them).
    std::pmr::unsynchronized_pool_resource _memory;
    std::vector<Instance> _instances;
    std::pmr::unordered_map<const Engine::GameObject*, std::size_t> _instanceIndex{&_memory};
    // Idle copies: taken from the front, returned at the back.
    Queue _pool{&_memory};
};

}  // namespace Game::UI::Pool
