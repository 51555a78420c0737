// Destruction: Destroy() marks, FlushDestroyed() (end of frame) and the immediate paths
// (unloading, DestroyImmediate) run the hooks and free the memory.

#include "engine/scene/World.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

namespace {

// Ends the life of objects and components, either queued until the flush or at once. Both ways
// meet in DestroyNow and DestroyComponentNow, which run the hooks first and free the memory
// afterwards. Hooks may destroy or move things themselves, so what has to outlast a hook is held
// by handle and checked again. The subtree is collected breadth-first, each parent before its
// children, and DestroyNow frees it in reverse so that children go first.
void CollectSubtree(GameObject& root, std::vector<Handle<GameObject>>& out) {
    std::vector<Transform*> nodes{&root.GetTransform()};
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes.insert(nodes.end(), nodes[i]->GetChildren().begin(), nodes[i]->GetChildren().end());
    for (Transform* node : nodes) out.emplace_back(&node->GetGameObject());
}

}  // namespace

void Destroy(GameObject& object) {
    // A second call in the same frame changes nothing, so an object is queued once.
    if (object._destroyPending) return;
    object._destroyPending = true;
    World::Get()._destroyQueue.emplace_back(static_cast<Object*>(&object));
}

void Destroy(Component& component) {
    // A GameObject relies on its Transform for its whole life, so it cannot go alone.
    if (dynamic_cast<Transform*>(&component))
        throw std::invalid_argument("Destroy: the Transform of '" + component.GetGameObject().GetName() +
                                    "' cannot be destroyed; destroy the GameObject instead");
    if (component._destroyPending) return;
    component._destroyPending = true;
    World::Get()._destroyQueue.emplace_back(static_cast<Object*>(&component));
}

void DestroyImmediate(GameObject& object) { World::Get().DestroyNow(object); }

void World::FlushDestroyed() {
    // OnDestroy may destroy more; that goes in this flush too.
    while (!_destroyQueue.empty()) {
        std::vector<Handle<Object>> batch;
        // Hooks append to _destroyQueue; swapping it out keeps the loop from walking a vector that
        // may reallocate.
        batch.swap(_destroyQueue);
        for (const Handle<Object>& handle : batch) {
            Object* object = handle.Get();
            if (!object) continue;  // went with an earlier object's subtree
            if (auto* gameObject = dynamic_cast<GameObject*>(object))
                DestroyNow(*gameObject);
            else
                DestroyComponentNow(static_cast<Component&>(*object));
        }
    }
}

void World::DestroyNow(GameObject& object) {
    Handle<GameObject> root(&object);
    std::vector<Handle<GameObject>> subtree;
    CollectSubtree(object, subtree);
    // First every OnDisable (the subtree reads as inactive), then every OnDestroy.
    for (const Handle<GameObject>& node : subtree)
        if (node) {
            // Marked up front, so a hook calling Destroy on an object of this subtree does not
            // queue it again.
            node->_destroyPending = true;
            node->_activeInHierarchy = false;
        }
    for (const Handle<GameObject>& node : subtree)
        for (std::size_t i = 0; node && i < node->_components.size(); ++i)
            node->_components[i]->OnHierarchyActiveChanged();
    for (const Handle<GameObject>& node : subtree)
        for (std::size_t i = 0; node && i < node->_components.size(); ++i)
            node->_components[i]->OnComponentDestroy();
    if (!root) return;  // a hook destroyed it already

    // Hooks may have moved objects in or out; free what is below the root now.
    subtree.clear();
    CollectSubtree(*root, subtree);
    Transform& transform = root->GetTransform();
    transform.DetachFromSiblings();
    // Unlinked from the parent before anything is freed, so no living Transform keeps a pointer
    // into the subtree.
    transform._parent = nullptr;
    for (auto node = subtree.rbegin(); node != subtree.rend(); ++node) {
        if (!*node) continue;
        GameObject& gameObject = **node;
        for (auto& component : gameObject._components) component->Kill();
        gameObject.Kill();
        gameObject.GetTransform()._children.clear();
        // Release hands over ownership; the object is freed at the end of this pass.
        std::unique_ptr<GameObject> owned = gameObject.GetScene().Release(gameObject);
    }
}

void World::DestroyComponentNow(Component& component) {
    Handle<Component> handle(&component);
    component.OnComponentDestroy();
    // OnDestroy may have destroyed the component or its owner, so neither is touched before this
    // check.
    if (!handle) return;
    GameObject& owner = component.GetGameObject();
    auto found = std::find_if(owner._components.begin(), owner._components.end(),
                              [&component](const auto& c) { return c.get() == &component; });
    if (found == owner._components.end()) return;
    std::unique_ptr<Component> owned = std::move(*found);
    owner._components.erase(found);
    // The listener list holds plain pointers, so a leftover entry would dangle at the next
    // activity change.
    std::erase(owner._activityListeners, &component);
    owned->Kill();
}

}  // namespace Engine
