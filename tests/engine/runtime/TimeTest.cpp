// The frame clock: fixed steps per frame for runs of frame deltas, the stall cap, time scale.

#include "RuntimeFixture.h"

using namespace Engine;

namespace {

class TimeTest : public RuntimeTest {};

// The two vectors run in parallel, one expected step count per frame delta. Rows that leave out
// timeScale run at normal speed.
struct StepCase {
    const char* name;
    std::vector<double> deltas;
    std::vector<int> steps;
    float timeScale = 1.0f;
};

TEST_F(TimeTest, FixedStepsPerFrameForRunsOfFrameDeltas) {
    const double s60 = 1.0 / 60.0;
    // The fixed step is 0.02 s and leftover time carries over. At 60 fps the sums are 0.0167 (0
    // steps), 0.0333 (1, keeps 0.0133), 0.03 (1, keeps 0.01) and so on, until the sixth frame ends
    // on a step boundary and the seventh has only 0.0167 again.
    const StepCase cases[] = {
        {"exactly one step per frame", {0.02, 0.02, 0.02}, {1, 1, 1}},
        {"60 fps against 50 Hz", {s60, s60, s60, s60, s60, s60, s60}, {0, 1, 1, 1, 1, 1, 0}},
        {"short frames accumulate", {0.01, 0.01, 0.005, 0.015}, {0, 1, 0, 1}},
        {"long frames carry the remainder", {0.05, 0.05}, {2, 3}},
        {"no time passes", {0.0, 0.0}, {0, 0}},
        {"negative delta counts as none", {-1.0, 0.02}, {0, 1}},
        {"a stall is capped", {5.0, 0.02}, {8, 1}},
        {"paused", {0.02, 0.1}, {0, 0}, 0.0f},
        {"double speed", {0.02, 0.03}, {2, 3}, 2.0f},
        {"half speed", {0.02, 0.02, 0.02}, {0, 1, 0}, 0.5f},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is static state, so without the reset one row's remainder would add to the
        // next row's first frame.
        Time::Reset();
        Time::SetTimeScale(c.timeScale);
        std::vector<int> steps;
        double real = 0.0;
        // The second argument is absolute real time, built up here as the running total of the
        // deltas.
        for (double d : c.deltas) steps.push_back(Time::BeginFrame(d, real += d));
        EXPECT_EQ(steps, c.steps);
    }
}

TEST_F(TimeTest, AStallCountsAsTheMaximumDeltaAndDropsTheBacklog) {
    Time::BeginFrame(10.0, 10.0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 10.0f);
    // 16 steps were due, 8 ran, the remainder of a step (0.0133 s) is kept, not the 8 dropped steps.
    EXPECT_EQ(Time::BeginFrame(0.0, 10.0), 0);
    // The kept 0.0133 s plus 0.01 s makes 0.0233 s, enough for one step.
    EXPECT_EQ(Time::BeginFrame(0.01, 10.01), 1);
}

TEST_F(TimeTest, TimeScaleScalesGameTimeButNotUnscaledOrRealTime) {
    // A negative scale is clamped to 0 instead of being refused, which pauses game time.
    Time::SetTimeScale(-2.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Time::BeginFrame(0.5, 0.5);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_EQ(Time::GameTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 0.5f);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 0.5f);

    Time::SetTimeScale(0.5f);
    Time::BeginFrame(0.2, 0.7);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::GameTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.2f);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 0.7f);
    // Two BeginFrame calls leave the count at 1, because the first frame is number 0.
    EXPECT_EQ(Time::FrameCount(), 1);
}

TEST_F(TimeTest, BadSettingsAreRejected) {
    EXPECT_THROW(Time::SetFixedDeltaTime(0.0f), std::invalid_argument);
    EXPECT_THROW(Time::SetFixedDeltaTime(-0.02f), std::invalid_argument);
    EXPECT_THROW(Time::SetMaximumDeltaTime(0.0f), std::invalid_argument);
    EXPECT_THROW(Time::SetMaximumFixedStepsPerFrame(0), std::invalid_argument);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
}

TEST_F(TimeTest, AChangedFixedStepAppliesFromTheNextFrame) {
    Time::SetFixedDeltaTime(0.01f);
    // 0.05 s holds five steps of 0.01 s, where the default 0.02 s would give two.
    EXPECT_EQ(Time::BeginFrame(0.05, 0.05), 5);
}

}  // namespace
