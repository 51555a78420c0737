#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Engine {

GameObject& GameObject::Create(std::string name, Transform* parent)
{
    Scene& scene = parent ? parent->GetGameObject().GetScene() : World::Get().ActiveScene();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene));
    GameObject& created = *object;
    scene.Adopt(std::move(object));
    if (parent) {
        // Fresh: no components yet, so there are no hooks to run for its activity.
        created._transform->_parent = parent;
        parent->_children.push_back(created._transform);
        created._activeInHierarchy = parent->GetGameObject()._activeInHierarchy;
    } else {
        scene._roots.push_back(created._transform);
    }
    return created;
}

GameObject::GameObject(std::string name, Scene& scene) : Object(std::move(name)), _scene(&scene)
{
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject()
{
    // Components go last-added first; the Transform, added first, goes last.
    while (!_components.empty()) _components.pop_back();
}

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

void GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner)
{
    component->_gameObject = this;
    component->_cloner = cloner;
    Component& attached = *component;
    _components.push_back(std::move(component));
    attached.OnAttached();
}

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active) return;
    _activeSelf = active;
    ApplyActivityChange();
}

void GameObject::ApplyActivityChange()
{
    std::vector<GameObject*> flipped;
    RefreshActiveInHierarchy(flipped);
    if (flipped.empty()) return;
    // Every cached flag is right before the first hook runs, so a hook sees the whole new
    // state. Hooks may change the hierarchy or destroy objects at once: hold handles.
    std::vector<Handle<GameObject>> objects(flipped.begin(), flipped.end());
    for (const Handle<GameObject>& handle : objects) {
        for (std::size_t i = 0; handle && i < handle->_components.size(); ++i)
            handle->_components[i]->OnHierarchyActiveChanged();
    }
}

void GameObject::RefreshActiveInHierarchy(std::vector<GameObject*>& flipped)
{
    const Transform* parent = _transform->GetParent();
    const bool active = _activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    if (active == _activeInHierarchy) return;  // the children's inputs did not change either
    _activeInHierarchy = active;
    flipped.push_back(this);
    for (Transform* child : _transform->GetChildren()) child->GetGameObject().RefreshActiveInHierarchy(flipped);
}

}  // namespace Engine
