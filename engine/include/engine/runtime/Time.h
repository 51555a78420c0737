#pragma once
// The engine's frame clock: game time (scaled), unscaled time, real time since start-up, the
// fixed step and the frame counter. The frame loop advances it once per frame; everybody else
// only reads it. All values are seconds; main thread only.
//
// Inside the fixed steps (FixedUpdate, the physics step) DeltaTime() reads FixedDeltaTime() and
// GameTime() reads FixedTime(), so code that integrates with DeltaTime() is right in both places.

namespace Engine {

class FrameLoop;

class Time {
public:
    // Game time: the sum of the scaled frame deltas since start-up ("time").
    static float GameTime();
    // Scaled length of the current frame (unscaled delta × time scale, after the stall cap).
    static float DeltaTime();
    // Sum of the unscaled frame deltas; not affected by the time scale.
    static float UnscaledTime();
    static float UnscaledDeltaTime();
    // Seconds of the real clock since the loop started; in headless runs this is the driven
    // clock (frames × frame step), so runs stay reproducible.
    static float RealtimeSinceStartup();

    // Time scale: 1 is real speed, 0 stops game time and the fixed steps. Negative values are
    // stored as 0.
    static float TimeScale();
    static void SetTimeScale(float scale);

    // Length of one fixed step in game seconds (default 0.02). Throws std::invalid_argument when
    // the value is not positive.
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // Game time the fixed steps have reached: the steps run so far (the current one included)
    // times the fixed step, so it trails GameTime() by less than one step.
    static float FixedTime();

    // A frame whose unscaled delta is longer than this (a stall, a debugger break) counts as this
    // long; default 1/3 s. Throws std::invalid_argument when not positive.
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // At most this many fixed steps run in one frame (default 8); the rest of the backlog is
    // dropped so that a long stall does not spiral into ever longer frames.
    static int MaximumFixedStepsPerFrame();
    static void SetMaximumFixedStepsPerFrame(int steps);

    // Frames begun since start-up; 0 during the first frame.
    static int FrameCount();
    // True while the fixed steps of a frame run.
    static bool InFixedStep();

    // Back to the start-up state (all clocks 0, scale 1, fixed step 0.02); for restarts and tests.
    static void Reset();

    // --- Driven by the frame loop (and by tests that drive the clock by hand) ---

    // Starts a frame that lasted `unscaledDelta` seconds of real time, with the real clock at
    // `realtime`. Returns how many fixed steps the frame runs.
    static int BeginFrame(double unscaledDelta, double realtime);
    // Enters the next fixed step of the current frame; FixedTime() advances by one step.
    static void BeginFixedStep();
    static void EndFixedSteps();
};

}  // namespace Engine
