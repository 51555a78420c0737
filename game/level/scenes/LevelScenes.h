#pragma once
// The level scenes, build indices 1 and up: each is built by code from its data file under
// assets/Levels (see LevelSceneData.h). The game scene's build list calls RegisterLevelScenes
// once at start-up, after the template factories and descriptions are in place.
//
//   Game::Level::Scenes::RegisterLevelScenes();        // every assets/Levels/*.json
//   Engine::SceneManager::LoadScene(2, Engine::LoadSceneMode::Additive);

#include "game/level/scenes/LevelSceneData.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Game::Level::Scenes {

struct LevelBuildOptions {
    // Where baked navigation meshes are kept; empty: LevelNavMesh::DefaultCacheFolder().
    std::filesystem::path NavCacheFolder;
    bool UseNavCache = true;
    // Whether a navigation mesh shipped with the assets for the same geometry is read instead of
    // baking (off for the tool that bakes them, and for benches of the bake itself).
    bool UseShippedNavMesh = true;
    // Added to each level's build index (the levels follow the game scene wherever it stands).
    int BuildIndexOffset = 0;
};

// The data files of assets/Levels, read and checked, ordered by build index. Two files with
// the same build index, or a gap in the indices from 1, throw naming the files.
std::vector<LevelSceneData> LoadLevelScenes();

// Registers every level with the scene manager under its build index and name; returns how many.
int RegisterLevelScenes(const LevelBuildOptions& options = {});

// Builds the level into the active scene (what a level's scene builder does); returns its root,
// which carries the LevelView, the EnemyModuleView and the navigation mesh.
Engine::GameObject& BuildLevelScene(const LevelSceneData& data, const LevelBuildOptions& options = {});

}  // namespace Game::Level::Scenes
