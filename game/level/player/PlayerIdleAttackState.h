#pragma once
// The standing character: it turns toward the nearest enemy inside the held weapon's range
// band that is on screen and fires once it faces it, at most once per FireRate seconds, while
// empty weapons reload. A touch on the joystick makes it walk (after that frame's attempt).

#include "game/config/GameConfig.h"
#include "game/core/Inject.h"
#include "game/core/Timer.h"
#include "game/core/ui/GameView.h"
#include "game/level/GameManager.h"
#include "game/level/player/PlayerWeaponReloadState.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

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
namespace Game::Domain {
class WeaponModel;
}

namespace Game::Level::Player {

class PlayerIdleAttackState : public PlayerWeaponReloadState {
public:
    void Initialize() override;
    void Dispose() override;

    // Degrees per second the character turns while aiming.
    float RotateSpeed() const { return _rotateSpeed; }

    // Whether a screen point (pixels) lies on the screen, edges included.
    static bool IsOnScreen(glm::vec2 pointOnScreen);

protected:
    Injection::Inject<Core::Timer> _timer = nullptr;
    Injection::Inject<UI::GameView> _gameView = nullptr;
    Injection::Inject<GameManager> _gameManager = nullptr;
    Injection::Inject<Config::GameConfig> _config = nullptr;
    INJECTION_POINTS(PlayerWeaponReloadState, &PlayerIdleAttackState::_timer,
                     &PlayerIdleAttackState::_gameView, &PlayerIdleAttackState::_gameManager,
                     &PlayerIdleAttackState::_config)

private:
    void OnTICK();
    void TryToAttack();
    bool ProcessFire(Domain::WeaponModel& weaponModel);
    bool IsJoystickTouched() const;

    float _rotateSpeed = 0;
    glm::quat _targetRotation{1, 0, 0, 0};
};

}  // namespace Game::Level::Player
