#pragma once
// A timer clock on the process's steady clock, counting seconds from the clock's construction.
// Counting from construction (not from system start) keeps the float reading precise for the
// whole run: a float of milliseconds since boot loses whole milliseconds after a few hours.

#include "game/core/ITimerClock.h"

#include <chrono>

namespace Game::Core {

class SteadyTimerClock : public ITimerClock {
public:
    SteadyTimerClock() : _start(std::chrono::steady_clock::now()) {}

    float GetTime() const override {
        const auto elapsed = std::chrono::steady_clock::now() - _start;
        return static_cast<float>(std::chrono::duration<double>(elapsed).count());
    }

private:
    std::chrono::steady_clock::time_point _start;
};

}  // namespace Game::Core
