// navbake: every level's navigation mesh, baked at build time as a level's load would bake it
// (its data file, its props' colliders, the game's agent settings), into DIR/navmesh-<key>.bin.
// The game reads a level's mesh from assets/navmesh when one of its geometry's key is there
// (game/level/scenes/LevelNavMesh.h), so a level's first load bakes nothing; content changed
// since finds no file of its key and is baked at run time as before.
//
//   navbake DIR     (DIR: the runtime assets' navmesh folder; its old meshes are removed first)

#include "engine/base/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"
#include "game/config/PrefabCatalog.h"
#include "game/core/GameCaches.h"
#include "game/level/scenes/LevelNavMesh.h"
#include "game/level/scenes/LevelScenes.h"
#include "game/prefabs/PrefabFactories.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: navbake DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const auto data = std::filesystem::temp_directory_path() / ("navbake-" + std::to_string(::getpid()));
    try {
        Engine::Log::SetConsoleEnabled(false);
        std::filesystem::create_directories(out);
        for (const auto& entry : std::filesystem::directory_iterator(out))
            if (entry.path().extension() == ".bin") std::filesystem::remove(entry.path());
        Engine::Storage::SetDataDirectory(data);
        Game::Core::GameCaches caches;  // the models' bounds, let go after the engine's services
        Engine::Services services;
        Game::Prefabs::RegisterPrefabFactories();
        Game::Config::PrefabCatalog::LoadAll();
        for (const auto& level : Game::Level::Scenes::LoadLevelScenes()) {
            Engine::GameObject& root = Game::Level::Scenes::BuildLevelScene(
                level, {.NavCacheFolder = out, .UseNavCache = true, .UseShippedNavMesh = false});
            const auto* nav = root.GetComponent<Game::Level::Scenes::LevelNavMesh>();
            if (!nav) throw std::runtime_error(level.Source + ": the level has no navigation mesh");
            std::printf("navbake: %s: %s%s\n", level.Name.c_str(),
                        Engine::Nav::NavMesh::CacheFileName(
                            Engine::Nav::NavMesh::CacheKey(nav->Geometry(), {.AgentRadius = 0.4f}))
                            .c_str(),
                        nav->FromCache() ? " (the same as another level's)" : "");
            Engine::World::Get().Reset();
            Engine::Navigation::ClearMesh();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "navbake: %s\n", error.what());
        std::filesystem::remove_all(data);
        return 1;
    }
    std::filesystem::remove_all(data);
    return 0;
}
