#pragma once
// A part of a GameObject (a transform, a behaviour, a renderer, a collider...). Components are
// owned by their GameObject and added with GameObject::AddComponent<T>().
//
// Cloning (Instantiate of a live object): a component is copied with its copy constructor;
// components that hold references into their own object tree override OnCloned to point them
// into the copy. A component type that is not copyable makes cloning its object throw.

#include "engine/scene/CloneMap.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

namespace Engine {

class TreeCloner;

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    // A copy belongs to no object until the clone attaches it.
    Component(const Component& other) : Object(other), _hearsActivity(other._hearsActivity) {}
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    // Kept beside the object: a crowd's components ask for it every frame.
    Transform& GetTransform() const { return *_transform; }

    // Shortcuts to the same calls on the owning GameObject.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Called on every copied component once the whole tree is copied (before any Awake).
    // `map` maps each original object and component of the tree to its copy.
    virtual void OnCloned(const CloneMap& map) { (void)map; }

protected:
    // Lifecycle entry points the world drives; Behaviour turns them into its hooks. Plain
    // components only hear of their destruction; one that overrides OnHierarchyActiveChanged
    // sets _hearsActivity in its constructor. Services that need OnEnable/OnDisable derive
    // from Behaviour instead.
    virtual void OnAttached() {}
    virtual void OnHierarchyActiveChanged() {}
    virtual void OnComponentDestroy() {}

private:
    friend class GameObject;
    friend class TreeCloner;
    friend class World;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;  // the object's, set as the component is attached
    Cloner _cloner = nullptr;

protected:
    // Set by components that override OnHierarchyActiveChanged, so activity changes skip
    // the others without a call.
    bool _hearsActivity = false;
};

}  // namespace Engine
