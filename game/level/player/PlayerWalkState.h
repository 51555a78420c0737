#pragma once
// The walking character: it turns toward the joystick's direction (faster the further the
// stick is pushed) and walks at up to PlayerWalkSpeed, slower while it still has to turn, over
// the navigation mesh only. No shot is fired; empty weapons keep reloading. Letting go of the
// joystick makes it stand and aim again.

#include "game/config/GameConfig.h"
#include "game/core/Inject.h"
#include "game/core/Timer.h"
#include "game/core/ui/GameView.h"
#include "game/level/GameManager.h"
#include "game/level/player/PlayerWeaponReloadState.h"

class Joystick;

namespace Game {
class GameManager;
}
namespace Game::Config {
class GameConfig;
}
namespace Game::Core {
class Timer;
}
namespace Game::UI {
class GameView;
}

namespace Game::Level::Player {

class PlayerWalkState : public PlayerWeaponReloadState {
public:
    void Initialize() override;
    void Dispose() override;

protected:
    Injection::Inject<Core::Timer> _timer = nullptr;
    Injection::Inject<UI::GameView> _gameView = nullptr;
    Injection::Inject<Config::GameConfig> _config = nullptr;
    Injection::Inject<GameManager> _gameManager = nullptr;
    INJECTION_POINTS(PlayerWeaponReloadState, &PlayerWalkState::_timer, &PlayerWalkState::_gameView,
                     &PlayerWalkState::_config, &PlayerWalkState::_gameManager)

private:
    void OnTick();
    // One frame's turn and step by the stick (h, v).
    void Walk(float h, float v, float dt);

    ::Joystick* _joystick = nullptr;
    float _walkSpeed = 0;
    float _rotateSpeed = 0;
};

}  // namespace Game::Level::Player
