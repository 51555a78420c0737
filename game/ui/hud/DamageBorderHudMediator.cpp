/*
 * Turns the player's damage event into a two-step colour fade driven by the timer's post tick.
 * Show subscribes to the damage, OnDamage sets the start time and joins the tick, and OnPostTick
 * leaves it once the fade-out ends. Hide drops both subscriptions, so a flash cut short gets no
 * more ticks.
 */
#include "game/ui/hud/DamageBorderHudMediator.h"

#include "engine/runtime/Time.h"
#include "game/core/Delegate.h"
#include "game/core/Timer.h"
#include "game/level/GameManager.h"
#include "game/level/player/PlayerController.h"

#include <algorithm>

namespace Game::UI::Hud {

using Game::Core::MakeDelegate;

void DamageBorderHudMediator::Show() {
    _view->SetIsActive(false);
    if (_gameManager->Player)
        _gameManager->Player->ON_DAMAGE += MakeDelegate<&DamageBorderHudMediator::OnDamage>(this);
}

void DamageBorderHudMediator::Hide() {
    if (_gameManager->Player)
        _gameManager->Player->ON_DAMAGE -= MakeDelegate<&DamageBorderHudMediator::OnDamage>(this);
    _timer->POST_TICK().Remove(MakeDelegate<&DamageBorderHudMediator::OnPostTick>(this));
    _flashing = false;
}

void DamageBorderHudMediator::OnDamage() {
    _startTime = Engine::Time::GameTime();
    _firstStep = true;
    _duration = kTimeClose;
    _flashing = true;
    _timer->POST_TICK().Add(MakeDelegate<&DamageBorderHudMediator::OnPostTick>(this));
}

void DamageBorderHudMediator::OnPostTick() {
    _view->SetIsActive(true);
    const float now = Engine::Time::GameTime();
    // The raw p decides when a step is over, while the clamped a keeps a late frame from
    // overshooting the colour. At 0.03 s of 0.06 s, p is 0.5 and the fade-in alpha is 0.3.
    const float p = (now - _startTime) / _duration;
    const float a = std::clamp(p, 0.0f, 1.0f);
    if (_firstStep) {
        _view->SetColor({1.0f, 0.0f, 0.0f, a * kOpacity});
        if (p >= 1.0f) {
            _firstStep = false;
            // The fade-out is timed from this tick, not from the planned end of the fade-in, so it
            // starts at full opacity even after a long frame.
            _startTime = now;
            _duration = kTimeClose;
        }
        return;
    }
    _view->SetColor({1.0f, 0.0f, 0.0f, kOpacity - a * kOpacity});
    if (p >= 1.0f) {
        _timer->POST_TICK().Remove(MakeDelegate<&DamageBorderHudMediator::OnPostTick>(this));
        _flashing = false;
    }
}

}  // namespace Game::UI::Hud
