#pragma once
// Scenes by build index: the build list says which builder makes which scene; loads complete
// on a later frame (in the routines phase) and then raise SceneLoaded.
//
//     SceneManager::RegisterScene(0, "Game", BuildGameScene);
//     auto load = SceneManager::LoadScene(2, LoadSceneMode::Additive);
//     int id = SceneManager::SceneLoaded().Add([](Scene& scene, LoadSceneMode mode) { ... });
//
// Single mode unloads every loaded scene (their objects get OnDisable and OnDestroy) before
// the new one is built; Additive keeps them. The new scene becomes the active scene in Single
// mode, or when no other scene is loaded. GetSceneAt lists loaded scenes in load order.

#include "engine/base/MainThread.h"
#include "engine/scene/Signal.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Scene;

enum class LoadSceneMode { Single, Additive };

// Fills a new scene: everything it creates lands in that scene; Awake and OnEnable of the
// new objects run after the builder returns, before SceneLoaded is raised.
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    // Throws std::invalid_argument when the index is negative or already registered.
    static void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    // Registered build indices are 0..count-1 when the list has no holes.
    static int GetSceneCountInBuildSettings();

    // Throws std::out_of_range naming the index when it is not in the build list. A builder
    // that throws is logged with the scene's name and index when the load runs; the half-built
    // scene is unloaded and the operation ends as failed (AsyncOperation::Error says why).
    static AsyncOperationPtr LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads the first loaded scene with this build index on a later frame; the operation
    // completes then. An index that is not loaded completes at once with nothing to do.
    static AsyncOperationPtr UnloadSceneAsync(int buildIndex);
    // Unloads the first loaded scene of that name now; false if none is loaded.
    static bool UnloadScene(const std::string& name);
    static bool UnloadScene(Scene& scene);

    static std::size_t GetSceneCount();
    static Scene& GetSceneAt(std::size_t index);         // throws std::out_of_range
    static Scene* GetSceneByBuildIndex(int buildIndex);  // nullptr when not loaded
    static Scene* GetSceneByName(const std::string& name);
    // Where GameObject::Create puts root objects. An empty world makes an "Untitled" scene.
    static Scene& GetActiveScene();
    static void SetActiveScene(Scene& scene);

    // Raised with the scene and the mode after a load completes.
    static Signal<Scene&, LoadSceneMode>& SceneLoaded();
    // Raised just before a scene's objects are destroyed by an unload.
    static Signal<Scene&>& SceneUnloaded();
};

}  // namespace Engine
