#include "game/scenes/BuildList.h"

#include "engine/scene/SceneManager.h"
#include "game/level/scenes/LevelScenes.h"
#include "game/scenes/GameSceneBuilder.h"

namespace Game::Scenes {

void RegisterBuildList() {
    Engine::SceneManager::RegisterScene(0, "Game", BuildGameScene);
    Game::Level::Scenes::RegisterLevelScenes();
}

}  // namespace Game::Scenes
