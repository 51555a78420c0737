#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Engine {

GameObject& GameObject::Create(std::string name, Transform* parent) {
    World& world = World::Get();
    Scene& scene = parent ? parent->GetGameObject().GetScene() : world.ActiveScene();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene));
    GameObject& created = *object;
    scene.Adopt(std::move(object));
    if (world._buildDepth > 0) world._createdInBuild.emplace_back(&created);
    if (parent) {
        // Fresh: no components yet, so there are no hooks to run for its activity.
        created._transform->_parent = parent;
        parent->_children.push_back(created._transform);
        created._activeInHierarchy = parent->GetGameObject()._activeInHierarchy;
        created._layer = parent->GetGameObject()._layer;
    } else {
        scene._roots.push_back(created._transform);
    }
    return created;
}

GameObject* GameObject::Find(std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    std::vector<Scene*> scenes{&SceneManager::GetActiveScene()};
    for (std::size_t i = 0; i < SceneManager::GetSceneCount(); ++i)
        if (&SceneManager::GetSceneAt(i) != scenes.front()) scenes.push_back(&SceneManager::GetSceneAt(i));
    for (Scene* scene : scenes)
        for (Transform* root : scene->_roots) {
            if (root->GetGameObject().GetName() != rootName) continue;
            if (rest.empty()) return &root->GetGameObject();
            if (Transform* found = root->Find(rest)) return &found->GetGameObject();
        }
    return nullptr;
}

GameObject::GameObject(std::string name, Scene& scene) : Object(std::move(name)), _scene(&scene) {
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    transform->_transform = transform.get();
    transform->SetName(GetName());
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components go last-added first; the Transform, added first, goes last.
    while (!_components.empty()) _components.pop_back();
}

void GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    component->_gameObject = this;
    component->_transform = _transform;
    component->_cloner = cloner;
    if (component->GetName().empty()) component->SetName(GetName());  // named after its object
    Component& attached = *component;
    _components.push_back(std::move(component));
    if (attached._hearsActivity) _activityListeners.push_back(&attached);
    attached.OnAttached();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    ApplyActivityChange();
}

void GameObject::ApplyActivityChange() {
    // The flipped objects are collected on a stack shared with nested calls (a hook may flip
    // more): a nested call appends past this call's range and trims back to its own start.
    std::vector<Handle<GameObject>>& flipped = World::Get()._activityScratch;
    const std::size_t begin = flipped.size();
    RefreshActiveInHierarchy(flipped);
    const std::size_t end = flipped.size();
    // Every cached flag is right before the first hook runs, so a hook sees the whole new
    // state. Hooks may change the hierarchy or destroy objects at once: hence handles.
    for (std::size_t i = begin; i < end; ++i) {
        GameObject* object = flipped[i].Get();
        for (std::size_t c = 0; object && c < object->_activityListeners.size(); ++c) {
            object->_activityListeners[c]->OnHierarchyActiveChanged();
            object = flipped[i].Get();
        }
    }
    flipped.resize(begin);
}

void GameObject::RefreshActiveInHierarchy(std::vector<Handle<GameObject>>& flipped) {
    const Transform* parent = _transform->GetParent();
    const bool active = _activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    if (active == _activeInHierarchy) return;  // the children's inputs did not change either
    _activeInHierarchy = active;
    flipped.emplace_back(this);
    for (Transform* child : _transform->GetChildren())
        child->GetGameObject().RefreshActiveInHierarchy(flipped);
}

}  // namespace Engine
