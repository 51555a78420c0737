#pragma once
// Templates: a named prefab is a JSON description of one kind (a character, a prop, a UI
// slot: whatever kinds the game registers) built into an object tree by that kind's factory.
// Instantiating a live object clones its tree instead, remapping references inside it.
//
//     Prefabs::RegisterFactory("bullet", [](const PrefabDefinition& def, Transform* parent)
//         -> GameObject& { ... build from def.Data ... });
//     Prefabs::LoadDirectory(Resources::ResolvePath("Prefabs"));   // Bullet.json -> "Bullet"
//     GameObject& bullet = Instantiate("Bullet", &container);
//
// A prefab file holds one JSON object with a string member "Kind"; its name is the file name
// without ".json". Factories run inside a BuildScope: Awake/OnEnable follow the whole tree.
// When a factory throws, what it built so far is destroyed again (no hook runs).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/CloneMap.h"
#include "engine/storage/Json.h"

#include <concepts>
#include <filesystem>
#include <functional>
#include <string>

namespace Engine {

class Component;
class GameObject;
class Transform;

struct PrefabDefinition {
    std::string Name;
    std::string Kind;
    Json::Value Data;    // the whole description, members in file order
    std::string Source;  // the file it came from, for error messages ("" when defined in code)
};

// Builds the tree of `definition` under `parent` (nullptr: the active scene's root) and
// returns its root. Bad data throws, naming definition.source and the field.
using PrefabFactory = std::function<GameObject&(const PrefabDefinition& definition, Transform* parent)>;

class Prefabs {
public:
    static void RegisterFactory(const std::string& kind, PrefabFactory factory);
    static bool HasFactory(const std::string& kind);
    // Replaces an earlier definition of the same name.
    static void Define(const std::string& name, const std::string& kind, Json::Value data,
                       const std::string& source = {});
    // Defines every *.json in `directory`; throws std::runtime_error naming the file for
    // unreadable JSON or a missing "Kind". Returns how many were defined.
    static int LoadDirectory(const std::filesystem::path& directory);
    static bool Has(const std::string& name);
    // Throws std::out_of_range naming the prefab when it is not defined.
    static const PrefabDefinition& Get(const std::string& name);
    static void Clear();  // definitions and factories

    // The registry's life, decided by Engine::Services; the calls above throw
    // ServiceNotRunning outside it. Start throws std::logic_error if it runs already.
    static void Start();
    static void Stop();
    static bool IsRunning();
};

// A new tree from the named prefab under `parent`, keeping the local placement the factory
// gave it (and the layers: objects a factory creates start on their parent's layer). Throws when the prefab
// or its kind's factory is missing (naming them), or rethrows the factory's error prefixed with the prefab's
// name.
GameObject& Instantiate(const std::string& prefab, Transform* parent = nullptr);
// The same, then placed at the world `position` and `rotation`.
GameObject& Instantiate(const std::string& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// A copy of a live tree: names, activity, layers, local placement and every component (by its
// copy constructor), then OnCloned on each copied component with the original-to-copy map.
// With a parent the copy keeps the original's local placement under it; without one it lands
// at the active scene's root with the original's world position and rotation. Objects of the
// original on the default layer 0 take the layer of the parent they land under (so a tree
// instantiated under a preview root is drawn by the preview camera); others keep theirs. Throws
// std::logic_error naming the component type when a component is not copyable.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// Clones the object that carries `original` and returns the copy's counterpart of it, for
// templates held as the component callers want (a slot view, a bullet view).
GameObject& InstantiateMapped(const Component& original, Transform* parent, CloneMap& map);
template <class T>
requires std::derived_from<T, Component> T& Instantiate(const T& original, Transform* parent = nullptr) {
    CloneMap map;
    InstantiateMapped(original, parent, map);
    return *map.Find(&original);
}

}  // namespace Engine
