#include "game/scenes/BuildList.h"

#include "engine/scene/SceneManager.h"
#include "game/scenes/GameSceneBuilder.h"

namespace Game::Scenes {

void RegisterBuildList() { Engine::SceneManager::RegisterScene(0, "Game", BuildGameScene); }

}  // namespace Game::Scenes
