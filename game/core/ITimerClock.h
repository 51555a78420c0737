#pragma once
// The monotonic clock the frame timer reads once per frame, in seconds. The start-up behaviour
// feeds it from the engine's real-time clock; tests drive it by hand.

namespace Game::Core {

class ITimerClock {
public:
    virtual ~ITimerClock() = default;
    // Seconds of a monotonic clock; only differences and whole-second boundaries matter.
    virtual float GetTime() const = 0;
};

}  // namespace Game::Core
