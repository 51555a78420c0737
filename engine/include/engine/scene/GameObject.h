#pragma once
// An object in a scene: a name, an own active flag, a Transform (always its first component)
// and the components added to it. GameObjects are owned by their Scene; everyone else holds
// references, pointers the current frame guarantees, or Handle<GameObject> across frames.
//
//     GameObject& door = GameObject::Create("Door", &root);
//     auto& view = door.AddComponent<DoorView>(config);     // Awake/OnEnable run here
//     door.SetActive(false);                                // OnDisable runs here
//     Engine::Destroy(door);                                // gone at the end of the frame
//
// Active in hierarchy = own flag and every ancestor's; cached, so asking is O(1). When it
// flips, the behaviours of the object (and of its children) get OnEnable / OnDisable at once.
// Component lookups scan the few components of an object: exact type first, then a base type.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

class TreeCloner;

class Scene;

class GameObject final : public Object {
public:
    // A new, active object under `parent` (in the parent's scene, on the parent's layer), or
    // at the root of the active scene (on layer 0) when `parent` is nullptr.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // A root object of a loaded scene by name (the active scene first, then load order), or a
    // path below one ("GameView/Hud/Joystick"); inactive objects are found too. nullptr if none.
    static GameObject* Find(std::string_view path);

    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const { return *_scene; }

    void SetActive(bool active);
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }

    // The object's layer, 0..31, for the services (cameras' culling masks, physics); 0, the
    // default layer, unless the object was made under a parent: then it starts on the parent's
    // layer (see Create and Instantiate); moved under another parent later, it keeps its own.
    // SetLayer throws std::out_of_range outside 0..31.
    int GetLayer() const { return _layer; }
    void SetLayer(int layer);
    // Sets the layer of this object and of every object below it (a preview model, say).
    void SetLayerRecursively(int layer);

    // Adds a new T built from `args`. When the object is active in the hierarchy (and no
    // BuildScope defers it), a Behaviour's Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>,
                      "AddComponent<T>: T must derive from Engine::Component");
        static_assert(!std::is_same_v<T, Transform>,
                      "AddComponent<T>: every GameObject already has its Transform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component), ClonerOf<T>());
        return added;
    }

    // The first component that is a T (exact type first, then derived types); nullptr if none.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            const Component& candidate = *component;
            if (typeid(candidate) == typeid(T)) return static_cast<T*>(component.get());
        }
        for (const auto& component : _components)
            if (T* found = dynamic_cast<T*>(component.get())) return found;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& found) const {
        return (found = GetComponent<T>()) != nullptr;
    }
    // Every component that is a T, in the order they were added.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        AppendComponents(found);
        return found;
    }
    // Depth first from this object (included), children in order. Components of objects
    // inactive in the hierarchy are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (Transform* child : _transform->GetChildren())
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // The same into `found` (emptied first), whose room is kept: a caller that holds the vector
    // allocates nothing once it is large enough.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
        found.clear();
        CollectInChildren(found, includeInactive);
    }
    // This object first, then up through the parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* node = _transform; node; node = node->GetParent())
            if (T* found = node->GetGameObject().GetComponent<T>()) return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return _components; }

private:
    friend class Scene;
    friend class World;
    friend class TreeCloner;
    friend class Transform;

    GameObject(std::string name, Scene& scene);

    template <class T>
    static Component::Cloner ClonerOf() {
        if constexpr (std::is_copy_constructible_v<T>)
            return [](const Component& original) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(original));
            };
        else
            return nullptr;
    }
    template <class T>
    void AppendComponents(std::vector<T*>& found) const {
        for (const auto& component : _components)
            if (T* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        AppendComponents(found);
        for (Transform* child : _transform->GetChildren())
            child->GetGameObject().CollectInChildren(found, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component, Component::Cloner cloner);
    // Recomputes active-in-hierarchy below and including this object and runs the hooks of
    // the objects whose flag flipped.
    void ApplyActivityChange();
    void RefreshActiveInHierarchy(std::vector<Handle<GameObject>>& flipped);

    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<Component*> _activityListeners;  // components that hear activity changes, in order
    std::size_t _sceneIndex = 0;                 // position in the scene's object list
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
};

// Destroys the object (with its children) or the component at the end of the current frame
// (World::FlushDestroyed). Until then it keeps working; afterwards handles read as gone.
// Destroying a Transform throws: destroy its GameObject instead.
void Destroy(GameObject& object);
void Destroy(Component& component);
// Destroys at once, running OnDisable/OnDestroy now (unloading, tests, tear-down).
void DestroyImmediate(GameObject& object);

// Component shortcuts declared in Component.h.
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace Engine
