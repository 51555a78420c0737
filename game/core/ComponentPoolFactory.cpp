/*
 * Lends out clones of a template and takes them back for reuse, moving them between an in-use list
 * and an idle queue. TakeCopy goes from queue to list, cloning when the queue is empty, and the
 * release methods go the other way. A map from object address to list position lets a single
 * release find its entry without a search, so list and map must change together.
 */
#include "game/core/ComponentPoolFactory.h"

#include "engine/base/ColdWork.h"
#include "engine/scene/Prefabs.h"

#include <algorithm>
#include <unordered_set>

namespace Game::UI::Pool {

using Engine::GameObject;
using Engine::Handle;
using Engine::Transform;

ComponentPoolFactory::ComponentPoolFactory(GameObject* prefab, int count, Transform* content,
                                           Transform* poolStorage) {
    Configure(prefab, count, content, poolStorage);
}

void ComponentPoolFactory::Configure(GameObject* prefab, int count, Transform* content,
                                     Transform* poolStorage) {
    _prefab = prefab;
    _count = count;
    _content = content;
    _poolStorage = poolStorage;
}

void ComponentPoolFactory::Awake() {
    if (!_instances.empty()) return;
    // Every copy is taken before any is released; releasing inside the loop would make each Get
    // reuse the same copy, leaving one instead of `_count`.
    for (int i = 0; i < _count; ++i) Get<Transform>(i);
    ReleaseAllInstances();
}

Engine::Component* ComponentPoolFactory::TakeCopy(int sublingIndex, ComponentLookup lookup) {
    // Copies destroyed by someone else are dropped, not handed out.
    while (!_pool.empty() && !_pool.front()) _pool.pop_front();

    const bool fresh = _pool.empty();
    if (fresh) {
        if (!_prefab) return nullptr;
        _pool.emplace_back(Engine::Instantiate(*_prefab));
        Engine::ColdWork::Note(Engine::ColdWork::Kind::PoolGrown, _prefab->GetName());
    }
    GameObject& copy = *_pool.front();
    _pool.pop_front();

    Engine::Component* component = lookup(copy);
    if (!component) return nullptr;  // the copy is left out of both lists

    Transform* poolStorage = _poolStorage.Get();
    // Without a separate storage node, Park leaves a copy under its parent, so a reused one needs
    // no move.
    if (fresh || (poolStorage && poolStorage != _content.Get()))
        copy.GetTransform().SetParent(_content.Get(), false);
    AddInstance(copy);
    if (!copy.ActiveSelf()) copy.SetActive(true);
    const std::size_t index = static_cast<std::size_t>(std::max(sublingIndex, 0));
    if (copy.GetTransform().GetSiblingIndex() != index) copy.GetTransform().SetSiblingIndex(index);
    return component;
}

void ComponentPoolFactory::ReleaseCopy(GameObject& copy) {
    auto found = _instanceIndex.find(&copy);
    // The map is keyed by raw address, which a new object may reuse after a copy is destroyed; the
    // handle confirms it is still the same object.
    if (found == _instanceIndex.end() || _instances[found->second].copy.Get() != &copy) return;
    const std::size_t index = found->second;
    Park(copy);
    _pool.emplace_back(copy);
    RemoveInstance(index);
}

void ComponentPoolFactory::ReleaseAllInstances() {
    std::vector<Instance> instances;
    // Emptied before any hook runs, so a hook that releases a copy finds no entry and cannot
    // disturb this loop.
    instances.swap(_instances);
    _instanceIndex.clear();
    for (const Instance& instance : instances) {
        // A hook of one copy may destroy another: check each as it comes.
        if (GameObject* copy = instance.copy.Get()) {
            Park(*copy);
            _pool.push_back(instance.copy);
        }
    }
}

void ComponentPoolFactory::PutInstancesToPool() {
    // Must use the same memory resource as `_pool`: swapping pmr containers with unequal
    // allocators is undefined.
    Queue pool(&_memory);
    std::unordered_set<const GameObject*> included;
    for (const Instance& instance : _instances)
        if (instance.copy && included.insert(instance.copy.Get()).second) pool.push_back(instance.copy);
    for (const Handle<GameObject>& idle : _pool)
        if (idle && included.insert(idle.Get()).second) pool.push_back(idle);
    _pool.swap(pool);
    _instances.clear();
    _instanceIndex.clear();
}

// After PutInstancesToPool and a new round of Get, this switches off the leftovers, while copies
// taken again were never toggled.
void ComponentPoolFactory::HideUnusedInstances() {
    for (const Handle<GameObject>& idle : _pool)
        if (idle) idle->SetActive(false);
}

void ComponentPoolFactory::Dispose() {
    ReleaseAllInstances();
    for (const Handle<GameObject>& idle : _pool)
        if (idle) Engine::Destroy(*idle);
    _pool.clear();
}

void ComponentPoolFactory::Park(GameObject& copy) {
    copy.SetActive(false);
    if (Transform* poolStorage = _poolStorage.Get()) copy.GetTransform().SetParent(poolStorage, false);
}

void ComponentPoolFactory::AddInstance(GameObject& copy) {
    _instanceIndex[&copy] = _instances.size();
    _instances.push_back({Handle<GameObject>(copy), &copy});
}

void ComponentPoolFactory::RemoveInstance(std::size_t index) {
    _instanceIndex.erase(_instances[index].key);
    // Removing index 0 of [A, B, C] gives [C, B] with C remapped to 0. For the last entry this is
    // skipped, as it would put the erased key back.
    if (index + 1 != _instances.size()) {
        _instances[index] = _instances.back();
        _instanceIndex[_instances[index].key] = index;
    }
    _instances.pop_back();
}

}  // namespace Game::UI::Pool
