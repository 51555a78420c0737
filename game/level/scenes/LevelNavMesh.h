#pragma once
// A level's navigation mesh: read from the meshes shipped with the assets (tools/navbake bakes
// every level's at build time) when one was baked from this very geometry, else baked from the
// level's static colliders when the scene wakes (or read back from the cache when the same
// geometry was baked before, so a second load is fast); made the running mesh, and cleared when
// the scene unloads. Changed content finds no shipped mesh of its key and is baked as before.

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {
class Transform;
}

namespace Game::Level::Scenes {

class LevelNavMesh : public Engine::Behaviour {
public:
    // `spawnPoints`: the node whose children are put onto the mesh once it is there.
    LevelNavMesh(std::string levelName, Engine::Nav::NavGeometry geometry,
                 Engine::Nav::NavMeshSettings settings, std::filesystem::path cacheFolder,
                 Engine::Transform* spawnPoints, bool useShipped = true)
        : _levelName(std::move(levelName)),
          _geometry(std::move(geometry)),
          _settings(settings),
          _cacheFolder(std::move(cacheFolder)),
          _spawnPoints(spawnPoints),
          _useShipped(useShipped) {}

    // Seconds the last bake or cache read took, and whether it came from the cache.
    double BakeSeconds() const { return _bakeSeconds; }
    bool FromCache() const { return _fromCache; }
    const Engine::Nav::NavGeometry& Geometry() const { return _geometry; }

    // The folder baked meshes are kept in: navmesh/ under the persistent data path (none, so
    // no cache, when the run has no data path).
    static std::filesystem::path DefaultCacheFolder();
    // assets/navmesh: the meshes baked at build time.
    static std::filesystem::path ShippedFolder();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SnapSpawnPoints();
    std::optional<Engine::Nav::NavMesh> Shipped() const;

    std::string _levelName;
    Engine::Nav::NavGeometry _geometry;
    Engine::Nav::NavMeshSettings _settings;
    std::filesystem::path _cacheFolder;
    Engine::Handle<Engine::Transform> _spawnPoints;
    std::uint64_t _key = 0;
    double _bakeSeconds = 0.0;
    bool _fromCache = false;
    bool _useShipped = true;
};

}  // namespace Game::Level::Scenes
