/*
 * Registers, loads, unloads and looks up scenes, working on the build list, scene list and active
 * scene that World holds. LoadScene only checks the request and posts it to the main thread, where
 * World::CompleteLoad unloads, builds and activates; the returned operation tells the caller how
 * it ended. UnloadSceneAsync is posted in the same way, while UnloadScene acts at once. A scene
 * enters the list before it is built, so the lookups by name and build index skip it until it is
 * marked loaded.
 */
#include "engine/scene/SceneManager.h"

#include "engine/base/Log.h"
#include "engine/scene/World.h"

#include <stdexcept>

namespace Engine {

void SceneManager::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    World& world = World::Get();
    if (buildIndex < 0)
        throw std::invalid_argument("SceneManager::RegisterScene: '" + name +
                                    "' has a negative build index " + std::to_string(buildIndex));
    if (world._buildList.contains(buildIndex))
        throw std::invalid_argument("SceneManager::RegisterScene: build index " + std::to_string(buildIndex) +
                                    " is taken by '" + world._buildList[buildIndex].name + "', cannot add '" +
                                    name + "'");
    world._buildList[buildIndex] = {std::move(name), std::move(builder)};
}

// Counts entries, not the highest index: scenes registered at 0 and 5 give 2.
int SceneManager::GetSceneCountInBuildSettings() { return static_cast<int>(World::Get()._buildList.size()); }

// A bad index throws to the caller here; later failures reach only the log and the operation.
AsyncOperationPtr SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    World& world = World::Get();
    if (!world._buildList.contains(buildIndex))
        throw std::out_of_range("SceneManager::LoadScene: build index " + std::to_string(buildIndex) +
                                " is not in the build list");
    auto operation = std::make_shared<AsyncOperation>();
    // The lambda shares ownership of the operation, so it can still be completed if the caller
    // drops its pointer.
    MainThread::Post([buildIndex, mode, operation] {
        // Failures are logged here so the rest of the frame's posted work still runs; the
        // operation ends as failed, so that whoever waits for the scene hears of it.
        try {
            // The operation completes after CompleteLoad returns, so SceneLoaded has been raised
            // by the time a waiter sees success.
            World::Get().CompleteLoad(buildIndex, mode);
            operation->Complete();
        } catch (const std::exception& error) {
            Log::Exception(error);
            operation->Fail(error.what());
        }
    });
    return operation;
}

AsyncOperationPtr SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    for (const auto& [index, entry] : World::Get()._buildList)
        if (entry.name == name) return LoadScene(index, mode);
    throw std::out_of_range("SceneManager::LoadScene: no scene named '" + name + "' in the build list");
}

void World::CompleteLoad(int buildIndex, LoadSceneMode mode) {
    // Looked up again because the build list may have changed between the request and this call.
    auto entry = _buildList.find(buildIndex);
    if (entry == _buildList.end())
        throw std::out_of_range("SceneManager::LoadScene: build index " + std::to_string(buildIndex) +
                                " left the build list before its load completed");
    const std::string name = entry->second.name;
    const SceneBuilder builder = entry->second.builder;  // a copy: the builder may re-register
    // Runs before the new scene is added, so that one is not swept up too. The old scenes are
    // already gone when the builder runs, and a failed build does not bring them back.
    if (mode == LoadSceneMode::Single)
        while (!_scenes.empty()) UnloadNow(*_scenes.front());

    _scenes.push_back(std::make_unique<Scene>(name, buildIndex));
    // The list holds pointers, so this reference survives the list growing during the build.
    Scene& scene = *_scenes.back();
    Scene* previous = _building;
    try {
        // Inside the try, so the scope closes before the handler runs, and before the new scene is
        // made active and announced.
        BuildScope scope;
        _building = &scene;
        if (builder) builder(scene);
        // Set while the scope is still open, so code run by its closing can already find the scene
        // by name or index.
        scene._loaded = true;
    } catch (const std::exception& error) {
        // Restored before the unload, so code run by it no longer sees the failed scene as the one
        // being built. The message below uses the copied name, not the scene.
        _building = previous;
        UnloadNow(scene);
        throw std::runtime_error("Scene '" + name + "' (build index " + std::to_string(buildIndex) +
                                 "): " + error.what());
    }
    _building = previous;
    // An additive scene becomes active only when there is no active one.
    if (mode == LoadSceneMode::Single || !_activeScene) _activeScene = &scene;
    _sceneLoaded.Raise(scene, mode);
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(int buildIndex) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!GetSceneByBuildIndex(buildIndex)) {
        operation->Complete();
        return operation;
    }
    MainThread::Post([buildIndex, operation] {
        try {
            // Searched again, since the scene may have been unloaded after the request; then there
            // is nothing to do.
            if (Scene* scene = GetSceneByBuildIndex(buildIndex)) World::Get().UnloadNow(*scene);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
        // Reached after a logged failure as well, so a waiter is not left hanging.
        operation->Complete();
    });
    return operation;
}

bool SceneManager::UnloadScene(const std::string& name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) return false;
    World::Get().UnloadNow(*scene);
    return true;
}

// Matches by address and, unlike the overload by name, also accepts a scene not yet marked loaded.
// A scene outside the list gives false.
bool SceneManager::UnloadScene(Scene& scene) {
    for (std::size_t i = 0; i < GetSceneCount(); ++i)
        if (&GetSceneAt(i) == &scene) {
            World::Get().UnloadNow(scene);
            return true;
        }
    return false;
}

std::size_t SceneManager::GetSceneCount() { return World::Get()._scenes.size(); }

// The index covers scenes still being built too, and is good only until the list changes.
Scene& SceneManager::GetSceneAt(std::size_t index) {
    World& world = World::Get();
    if (index >= world._scenes.size())
        throw std::out_of_range("SceneManager::GetSceneAt: " + std::to_string(world._scenes.size()) +
                                " scenes are loaded, asked for index " + std::to_string(index));
    return *world._scenes[index];
}

// The same build index can be loaded additively more than once; the first match in the list is
// returned.
Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& scene : World::Get()._scenes)
        if (scene->GetBuildIndex() == buildIndex && scene->IsLoaded()) return scene.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& scene : World::Get()._scenes)
        if (scene->GetName() == name && scene->IsLoaded()) return scene.get();
    return nullptr;
}

Scene& SceneManager::GetActiveScene() {
    World& world = World::Get();
    // During the first load nothing is active yet, so the scene under construction is returned
    // without being made active.
    if (!world._activeScene && world._building) return *world._building;
    // Called for its effect on _activeScene, which the next line dereferences; the result itself
    // is not needed.
    if (!world._activeScene) (void)world.ActiveScene();
    return *world._activeScene;
}

void SceneManager::SetActiveScene(Scene& scene) {
    World& world = World::Get();
    // Only a scene in the world's list may become active, so the stored pointer starts out
    // referring to a scene the world owns.
    for (auto& loaded : world._scenes)
        if (loaded.get() == &scene) {
            world._activeScene = &scene;
            return;
        }
    throw std::invalid_argument("SceneManager::SetActiveScene: scene '" + scene.GetName() +
                                "' is not loaded");
}

Signal<Scene&, LoadSceneMode>& SceneManager::SceneLoaded() { return World::Get()._sceneLoaded; }
Signal<Scene&>& SceneManager::SceneUnloaded() { return World::Get()._sceneUnloaded; }

}  // namespace Engine
