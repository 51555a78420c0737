#pragma once
// The game's main loop: the start-up behaviour forwards the engine's per-frame, late-frame and
// fixed-step callbacks here, and everything else subscribes to the timer's events in order.
//
//   struct EngineClock : Game::Core::ITimerClock {         // the start-up behaviour's clock source
//       float GetTime() const override { return Engine::Time::RealtimeSinceStartup(); }
//   };
//   Game::Core::Timer timer(clock);                       // the clock must outlive the timer
//   timer.TICK().Add(Game::Core::MakeDelegate<&EnemyModule::OnTick>(&enemies));
//   timer.AdvanceFrame();   // engine update:      TICK, then ONE_SECOND_TICK when a second passed
//   timer.LateFrame();      // engine late update: POST_TICK
//   timer.FixedStep();      // engine fixed step:  FIXED_TICK
//
// The timer keeps its own clock (Time, DeltaTime, UnscaladeTime) from one clock reading per frame;
// game code that needs frame times reads the engine's frame clock instead.

#include "game/core/ITimerClock.h"
#include "game/core/ListenerEvent.h"
#include "game/core/OneListener.h"

namespace Game::Core {

class Timer {
public:
    using Handler = OneListener<>::Handler;
    using Event = ListenerEvent<Handler>;

    // The clock must outlive the timer; its reading now is the start of the first frame.
    explicit Timer(const ITimerClock& clock);
    virtual ~Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    Event TICK() { return Event(_tickListener); }
    Event POST_TICK() { return Event(_postTickListener); }
    Event FIXED_TICK() { return Event(_fixedTickListener); }
    Event ONE_SECOND_TICK() { return Event(_oneSecondTickListener); }

    float Time() const { return _time; }
    float DeltaTime() const { return _deltaTime; }
    float TimeScale() const { return _scaleTime; }
    // Negative scales are stored as 0.
    void SetTimeScale(float scale);
    float UnscaladeTime() const { return _unscaledTime; }

    // Once per rendered frame: updates the clock, raises TICK, then ONE_SECOND_TICK when the clock
    // passed a whole second since the previous frame (once, however many seconds passed). A
    // failing handler propagates; the clock is already updated.
    void AdvanceFrame();
    // Once per rendered frame, after every per-frame behaviour: raises POST_TICK.
    void LateFrame();
    // Once per fixed physics step: raises FIXED_TICK.
    void FixedStep();

private:
    float GetTime() const { return _clock.GetTime(); }

    const ITimerClock& _clock;
    OneListener<> _tickListener;
    OneListener<> _postTickListener;
    OneListener<> _fixedTickListener;
    OneListener<> _oneSecondTickListener;
    float _unscaledTime = 0.0f;
    float _lastTime = 0.0f;
    float _deltaTime = 0.0f;
    float _scaleTime = 1.0f;
    float _time = 0.0f;
};

}  // namespace Game::Core
