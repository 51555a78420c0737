#pragma once
// Base of the character's states: each is given its controller by injection from the
// controller's own context (PlayerController.h).

#include "game/core/Inject.h"
#include "game/core/State.h"
#include "game/level/player/PlayerController.h"

namespace Game::Level::Player {

class PlayerState : public Core::State {
public:
    void Initialize() override {}
    void Dispose() override {}

protected:
    Injection::Inject<PlayerController> _player = nullptr;
    INJECTION_POINTS(Core::State, &PlayerState::_player)
};

}  // namespace Game::Level::Player
