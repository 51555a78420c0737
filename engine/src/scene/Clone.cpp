// Instantiate of a live object: copies the tree, then lets the copied components point their
// references into the copy (OnCloned), then wakes the copy.

#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace Engine {

namespace {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type.name();
}

}  // namespace

class TreeCloner {
public:
    static GameObject& CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                                 std::vector<Component*>& copies);
    static GameObject& Instantiate(const GameObject& original, Transform* parent, const glm::vec3* position,
                                   const glm::quat* rotation, CloneMap& map);
};

// Copies `original` and its subtree under `parent`; fills `map` and `copies` (every copied
// component, in tree order).
GameObject& TreeCloner::CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                                  std::vector<Component*>& copies) {
    GameObject& copy = GameObject::Create(original.GetName(), parent);
    copy._activeSelf = original._activeSelf;
    copy._activeInHierarchy = copy._activeSelf && (!parent || parent->GetGameObject().ActiveInHierarchy());
    // On the default layer the copy takes its new parent's layer (Create gave it that); an
    // object put on a layer of its own keeps it.
    if (original._layer != 0) copy._layer = original._layer;
    const Transform& from = original.GetTransform();
    copy.GetTransform().SetLocalPlacement(from.GetLocalPosition(), from.GetLocalRotation(),
                                          from.GetLocalScale());
    map.Add(original, copy);
    map.Add(from, copy.GetTransform());

    for (std::size_t i = 1; i < original._components.size(); ++i) {
        const Component& component = *original._components[i];
        if (!component._cloner)
            throw std::logic_error("Instantiate: component " + TypeName(typeid(component)) + " on '" +
                                   original.GetName() + "' cannot be cloned (it is not copyable)");
        std::unique_ptr<Component> cloned = component._cloner(component);
        Component& added = *cloned;
        copy.Attach(std::move(cloned), component._cloner);
        map.Add(component, added);
        copies.push_back(&added);
    }
    for (const Transform* child : from.GetChildren())
        CloneTree(child->GetGameObject(), &copy.GetTransform(), map, copies);
    return copy;
}

GameObject& TreeCloner::Instantiate(const GameObject& original, Transform* parent, const glm::vec3* position,
                                    const glm::quat* rotation, CloneMap& map) {
    BuildScope scope;
    std::vector<Component*> copies;
    Handle<GameObject> root;
    try {
        GameObject& copy = CloneTree(original, parent, map, copies);
        root = copy;
        if (!parent) {
            // At the scene root the copy takes the original's place in the world.
            copy.GetTransform().SetPosition(original.GetTransform().GetPosition());
            copy.GetTransform().SetRotation(original.GetTransform().GetRotation());
        }
        if (position) copy.GetTransform().SetPosition(*position);
        if (rotation) copy.GetTransform().SetRotation(*rotation);
        for (Component* component : copies) component->OnCloned(map);
    } catch (...) {
        // Nothing half-copied stays behind. The first CloneTree call creates the root first,
        // so find it through the map when it failed before returning.
        GameObject* partial = root ? root.Get() : map.Find(&original);
        if (partial) World::Get().DestroyNow(*partial);
        throw;
    }
    return *root;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    return TreeCloner::Instantiate(original, parent, nullptr, nullptr, map);
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    CloneMap map;
    return TreeCloner::Instantiate(original, parent, &position, &rotation, map);
}

GameObject& InstantiateMapped(const Component& original, Transform* parent, CloneMap& map) {
    return TreeCloner::Instantiate(original.GetGameObject(), parent, nullptr, nullptr, map);
}

}  // namespace Engine
