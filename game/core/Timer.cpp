/*
 * Advances scaled and unscaled time from clock differences before raising the tick events, so
 * handlers read the current frame's values.
 */
#include "game/core/Timer.h"

#include <cmath>

namespace Game::Core {

Timer::Timer(const ITimerClock& clock) : _clock(clock) { _lastTime = GetTime(); }

void Timer::SetTimeScale(float scale) { _scaleTime = scale > 0.0f ? scale : 0.0f; }

void Timer::AdvanceFrame() {
    const float now = GetTime();
    const float delta = now - _lastTime;
    _unscaledTime += delta;
    _deltaTime = delta * _scaleTime;
    _time += _deltaTime;
    const float previous = _lastTime;
    _lastTime = now;

    _tickListener.Invoke();
    // From 1.9 to 2.1 truncation gives 1 and 2, so it fires; 2.1 to 2.9 stays silent.
    if (std::trunc(now) > std::trunc(previous)) _oneSecondTickListener.Invoke();
}

void Timer::LateFrame() { _postTickListener.Invoke(); }

void Timer::FixedStep() { _fixedTickListener.Invoke(); }

}  // namespace Game::Core
