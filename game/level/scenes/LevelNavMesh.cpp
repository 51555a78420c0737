#include "game/level/scenes/LevelNavMesh.h"

#include "game/config/PrefabCatalog.h"

#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/Navigation.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <chrono>

namespace Game::Level::Scenes {

std::filesystem::path LevelNavMesh::DefaultCacheFolder() {
    const std::filesystem::path& data = Engine::Application::PersistentDataPath();
    return data.empty() ? std::filesystem::path() : data / "navmesh";
}

void LevelNavMesh::Awake() {
    const auto start = std::chrono::steady_clock::now();
    Engine::Nav::NavMesh mesh = _cacheFolder.empty()
                                    ? Engine::Nav::NavMesh::Bake(_geometry, _settings)
                                    : Engine::Nav::NavMesh::BakeCached(_geometry, _settings, _cacheFolder);
    _bakeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    _fromCache = mesh.LoadedFromCache();
    _key = mesh.Key();
    Engine::Navigation::SetMesh(
        std::move(mesh),
        {.MaxAgents = 512,
         .MaxAgentRadius = static_cast<float>(Game::Config::PrefabCatalog::kMaxNavAgentRadius)});
    SnapSpawnPoints();
}

// A spawn point a little off the mesh (inside a prop's margin) moves onto it; one far from any
// walkable ground is a content fault, reported once.
void LevelNavMesh::SnapSpawnPoints() {
    Engine::Transform* holder = _spawnPoints.Get();
    const Engine::Nav::NavMesh* mesh = Engine::Navigation::GetMesh();
    if (!holder || !mesh) return;
    for (Engine::Transform* point : holder->GetChildren()) {
        const glm::vec3 at = point->GetPosition();
        if (auto on = mesh->NearestPoint(at, {3.0f, 2.0f, 3.0f}))
            point->SetPosition(*on);
        else
            Engine::Log::Warning(_levelName + ": spawn point \"" + point->GetGameObject().GetName() +
                                 "\" at (" + std::to_string(at.x) + ", " + std::to_string(at.z) +
                                 ") is not near the navigation mesh");
    }
}

// Only this level's mesh is dropped: a level loaded next may have put its own in already.
void LevelNavMesh::OnDestroy() {
    const Engine::Nav::NavMesh* current = Engine::Navigation::GetMesh();
    if (current && current->Key() == _key) Engine::Navigation::ClearMesh();
}

}  // namespace Game::Level::Scenes
