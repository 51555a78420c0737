#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace Engine {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() {
    // The world empties a scene with its hooks before dropping it; what is left here goes
    // without them, children before parents so no object outlives its components' owner.
    _roots.clear();
    while (!_objects.empty()) _objects.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (Transform* root : _roots) roots.push_back(&root->GetGameObject());
    return roots;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    object->_sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    // Swap with the last entry: O(1), and the order stays the same from run to run.
    const std::size_t index = object._sceneIndex;
    std::unique_ptr<GameObject> released = std::move(_objects[index]);
    if (index + 1 != _objects.size()) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_sceneIndex = index;
    }
    _objects.pop_back();
    released->_scene = nullptr;
    return released;
}

}  // namespace Engine
