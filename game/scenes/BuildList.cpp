/*
 * Registers the game scene and the level scenes, and keeps the game scene's index as the offset
 * for level build indices.
 */
#include "game/scenes/BuildList.h"

#include "engine/scene/SceneManager.h"
#include "game/level/scenes/LevelScenes.h"
#include "game/scenes/GameSceneBuilder.h"

namespace Game::Scenes {

namespace {

int gGameSceneIndex = 0;

}  // namespace

void RegisterBuildList(int gameSceneIndex) {
    gGameSceneIndex = gameSceneIndex;
    Engine::SceneManager::RegisterScene(gameSceneIndex, "Game", BuildGameScene);
    Game::Level::Scenes::RegisterLevelScenes({.BuildIndexOffset = gameSceneIndex});
}

int GameSceneIndex() { return gGameSceneIndex; }

// Valid after RegisterBuildList: with the game scene at 2, level 1 is build index 3.
int LevelBuildIndex(int levelSceneIndex) { return gGameSceneIndex + levelSceneIndex; }

}  // namespace Game::Scenes
