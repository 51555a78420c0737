#include "game/level/scenes/LevelNavMesh.h"

#include "game/config/PrefabCatalog.h"

#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/Navigation.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <chrono>

namespace Game::Level::Scenes {

std::filesystem::path LevelNavMesh::DefaultCacheFolder() {
    const std::filesystem::path& data = Engine::Application::PersistentDataPath();
    return data.empty() ? std::filesystem::path() : data / "navmesh";
}

std::filesystem::path LevelNavMesh::ShippedFolder() { return Engine::Resources::AssetRoot() / "navmesh"; }

// The mesh tools/navbake baked for this very geometry at build time, if it is there and reads.
std::optional<Engine::Nav::NavMesh> LevelNavMesh::Shipped() const {
    const std::uint64_t key = Engine::Nav::NavMesh::CacheKey(_geometry, _settings);
    const std::filesystem::path file = ShippedFolder() / Engine::Nav::NavMesh::CacheFileName(key);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    try {
        return Engine::Nav::NavMesh::Load(file, key, _settings);
    } catch (const std::exception& e) {
        Engine::Log::Warning(_levelName + ": the shipped navigation mesh is not used: " + e.what());
        return std::nullopt;
    }
}

void LevelNavMesh::Awake() {
    const auto start = std::chrono::steady_clock::now();
    std::optional<Engine::Nav::NavMesh> shipped = _useShipped ? Shipped() : std::nullopt;
    Engine::Nav::NavMesh mesh = shipped ? std::move(*shipped)
                                : _cacheFolder.empty()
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
