/*
 * Turns what a screen asks for into a switch of the top-level state machine, with a new load state
 * carrying each chosen level; only the scene reload bypasses the machine.
 */
#include "game/states/GameFlow.h"

#include "engine/scene/SceneManager.h"
#include "game/config/LevelConfig.h"
#include "game/scenes/BuildList.h"
#include "game/states/GameLoadLevelState.h"
#include "game/states/GameMenuState.h"

#include <memory>

namespace Game::States {

void GameFlow::OpenMenu() { _states.SwitchToState<GameMenuState>(); }

void GameFlow::LoadLevel(const Game::Config::LevelConfig& level) {
    _states.SwitchToState(std::make_unique<GameLoadLevelState>(level));
}

void GameFlow::ReloadGameScene() {
    Engine::SceneManager::LoadScene(Game::Scenes::GameSceneIndex(), Engine::LoadSceneMode::Single);
}

}  // namespace Game::States
