#pragma once
// The dead character: the level is lost, the body falls as a ragdoll and leaves the
// navigation mesh. Final until the level is closed.

#include "game/core/Inject.h"
#include "game/level/GameManager.h"
#include "game/level/player/PlayerState.h"

namespace Game {
class GameManager;
}

namespace Game::Level::Player {

class PlayerDieState : public PlayerState {
public:
    void Initialize() override;
    void Dispose() override {}

protected:
    Injection::Inject<GameManager> _gameManager = nullptr;
    INJECTION_POINTS(PlayerState, &PlayerDieState::_gameManager)
};

}  // namespace Game::Level::Player
