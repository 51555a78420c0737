#pragma once
// The game's top-level state machine: initialise -> menu -> load level -> play -> menu.

#include "game/core/StateManager.h"
#include "game/states/GameState.h"

namespace Game::States {

class GameStateManager : public Game::Core::StateManager<GameState> {};

}  // namespace Game::States
