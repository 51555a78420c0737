#pragma once
// The damage flash: on each hit the border fades in to 60 % red over 0.06 s and out again over
// 0.06 s, stepped after each frame's work. A hit during a flash starts it again from the fade-in.

#include "game/core/Inject.h"
#include "game/core/Timer.h"
#include "game/core/ui/Mediator.h"
#include "game/level/GameManager.h"
#include "game/ui/hud/DamageBorderHudView.h"

namespace Game {
class GameManager;
}
namespace Game::Core {
class Timer;
}

namespace Game::UI::Hud {

class DamageBorderHudMediator : public Game::Core::UI::Mediator<DamageBorderHudView> {
public:
    static constexpr float kTimeClose = 0.06f;
    static constexpr float kOpacity = 0.6f;

    // Whether a flash is running (fading in or out).
    bool IsFlashing() const { return _flashing; }

protected:
    void Show() override;
    void Hide() override;

    Injection::Inject<Game::GameManager> _gameManager = nullptr;
    Injection::Inject<Game::Core::Timer> _timer = nullptr;
    INJECTION_POINTS(Mediator<DamageBorderHudView>, &DamageBorderHudMediator::_gameManager,
                     &DamageBorderHudMediator::_timer)

private:
    void OnDamage();
    void OnPostTick();

    float _startTime = 0;
    float _duration = 0;
    bool _firstStep = false;
    bool _flashing = false;
};

}  // namespace Game::UI::Hud
