#pragma once
// Base of the game's top-level states (initialise, menu, load level, play).

#include "game/core/State.h"

namespace Game::States {

class GameState : public Game::Core::State {};

}  // namespace Game::States
