#pragma once
// A loaded scene: the GameObjects built by its builder (or created while it was the active
// scene), owned here, and its root objects in order. Scenes are loaded and unloaded through
// SceneManager; a Scene reference stays valid until that scene is unloaded.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& GetName() const { return _name; }
    // -1 for a scene that is not in the build list (the default scene of an empty world).
    int GetBuildIndex() const { return _buildIndex; }
    // False while its builder runs and once it is unloaded.
    bool IsLoaded() const { return _loaded; }

    // Root objects in their order (their sibling indices).
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t GetRootCount() const { return _roots.size(); }
    // Every object of the scene, at any depth, including ones waiting for destruction.
    std::size_t GetObjectCount() const { return _objects.size(); }

private:
    friend class GameObject;
    friend class Transform;
    friend class World;

    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);

    std::string _name;
    int _buildIndex;
    bool _loaded = false;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Transform*> _roots;
};

}  // namespace Engine
