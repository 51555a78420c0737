// The frame clock. Kept in double so that long runs and the fixed-step accumulator do not drift;
// the API hands out floats, which is what game code computes with.

#include "engine/runtime/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

struct Clock {
    double time = 0.0;
    double deltaTime = 0.0;
    double unscaledTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double realtime = 0.0;
    double timeScale = 1.0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0.0;
    double accumulator = 0.0;  // scaled seconds not yet covered by fixed steps
    double maximumDeltaTime = 1.0 / 3.0;
    int maximumFixedSteps = 8;
    int frameCount = -1;
    bool inFixedStep = false;
};

Clock g_clock;

}  // namespace

float Time::GameTime() { return static_cast<float>(g_clock.inFixedStep ? g_clock.fixedTime : g_clock.time); }

float Time::DeltaTime() {
    return static_cast<float>(g_clock.inFixedStep ? g_clock.fixedDeltaTime : g_clock.deltaTime);
}

float Time::UnscaledTime() { return static_cast<float>(g_clock.unscaledTime); }
float Time::UnscaledDeltaTime() { return static_cast<float>(g_clock.unscaledDeltaTime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(g_clock.realtime); }
float Time::TimeScale() { return static_cast<float>(g_clock.timeScale); }

void Time::SetTimeScale(float scale) {
    // NaN compares false, so it is stored as 0 too.
    g_clock.timeScale = scale > 0.0f ? scale : 0.0;
}

float Time::FixedDeltaTime() { return static_cast<float>(g_clock.fixedDeltaTime); }

void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.0f))
        throw std::invalid_argument("Time::SetFixedDeltaTime: the fixed step must be positive, got " +
                                    std::to_string(seconds));
    g_clock.fixedDeltaTime = seconds;
}

float Time::FixedTime() { return static_cast<float>(g_clock.fixedTime); }
float Time::MaximumDeltaTime() { return static_cast<float>(g_clock.maximumDeltaTime); }

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f))
        throw std::invalid_argument("Time::SetMaximumDeltaTime: the cap must be positive, got " +
                                    std::to_string(seconds));
    g_clock.maximumDeltaTime = seconds;
}

int Time::MaximumFixedStepsPerFrame() { return g_clock.maximumFixedSteps; }

void Time::SetMaximumFixedStepsPerFrame(int steps) {
    if (steps < 1)
        throw std::invalid_argument("Time::SetMaximumFixedStepsPerFrame: at least 1 step, got " +
                                    std::to_string(steps));
    g_clock.maximumFixedSteps = steps;
}

int Time::FrameCount() { return std::max(g_clock.frameCount, 0); }
bool Time::InFixedStep() { return g_clock.inFixedStep; }

void Time::Reset() { g_clock = Clock{}; }

int Time::BeginFrame(double unscaledDelta, double realtime) {
    Clock& c = g_clock;
    ++c.frameCount;
    c.inFixedStep = false;
    c.realtime = realtime;
    c.unscaledDeltaTime = std::isfinite(unscaledDelta) ? std::max(unscaledDelta, 0.0) : 0.0;
    c.unscaledTime += c.unscaledDeltaTime;
    c.deltaTime = std::min(c.unscaledDeltaTime, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;

    // Fixed steps cover the scaled time of the frame. The small tolerance keeps a frame of
    // exactly one step (0.02 s) from missing its step to rounding.
    c.accumulator += c.deltaTime;
    const double tolerance = c.fixedDeltaTime * 1e-6;
    double whole = std::floor((c.accumulator + tolerance) / c.fixedDeltaTime);
    int steps = static_cast<int>(std::min(whole, static_cast<double>(c.maximumFixedSteps)));
    c.accumulator -= steps * c.fixedDeltaTime;
    if (whole > steps) {
        // Drop the backlog beyond the cap, keeping the part of a step already elapsed.
        c.accumulator = std::fmod(c.accumulator, c.fixedDeltaTime);
    }
    c.accumulator = std::max(c.accumulator, 0.0);
    return steps;
}

void Time::BeginFixedStep() {
    g_clock.fixedTime += g_clock.fixedDeltaTime;
    g_clock.inFixedStep = true;
}

void Time::EndFixedSteps() { g_clock.inFixedStep = false; }

}  // namespace Engine
