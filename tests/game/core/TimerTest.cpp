/*
 * Drives Timer by hand with a clock whose reading the test sets, and checks the times it
 * accumulates and the order of its events. StartAt sets the clock, builds the timer and subscribes
 * the log; FrameAt then moves the clock and advances one frame. EventLog writes one letter per
 * event, so the order of a whole run can be compared as a string.
 */
#include "game/core/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

using Game::Core::MakeDelegate;
using Game::Core::Timer;

namespace {

class ManualClock : public Game::Core::ITimerClock {
public:
    float now = 0.0f;
    float GetTime() const override { return now; }
};

// Records the timer's events in the order they arrive.
struct EventLog {
    std::string text;
    Timer* timer = nullptr;
    bool dropSelfOnTick = false;
    bool throwOnTick = false;

    void OnTick() {
        text += "T";
        // Removes the handler while the event that called it is still being raised.
        if (dropSelfOnTick) timer->TICK().Remove(MakeDelegate<&EventLog::OnTick>(this));
        if (throwOnTick) throw std::runtime_error("tick failed");
    }
    void OnSecond() { text += "S"; }
    void OnPost() { text += "P"; }
    void OnFixed() { text += "F"; }

    void Subscribe(Timer& t) {
        timer = &t;
        t.TICK().Add(MakeDelegate<&EventLog::OnTick>(this));
        t.ONE_SECOND_TICK().Add(MakeDelegate<&EventLog::OnSecond>(this));
        t.POST_TICK().Add(MakeDelegate<&EventLog::OnPost>(this));
        t.FIXED_TICK().Add(MakeDelegate<&EventLog::OnFixed>(this));
    }
};

struct TimerFixture : testing::Test {
    ManualClock clock;
    EventLog log;

    Timer& StartAt(float seconds) {
        // The clock is set before the timer is built, because the timer takes its starting point
        // from the reading at construction.
        clock.now = seconds;
        timer = std::make_unique<Timer>(clock);
        log.Subscribe(*timer);
        return *timer;
    }
    void FrameAt(float seconds) {
        clock.now = seconds;
        timer->AdvanceFrame();
    }
    std::unique_ptr<Timer> timer;
};

}  // namespace

TEST_F(TimerFixture, TheOneSecondPulseFollowsTickWhenTheClockPassesAWholeSecond) {
    StartAt(10.9f);
    FrameAt(11.2f);
    EXPECT_EQ(log.text, "TS");
    FrameAt(11.9f);
    // From 10.9 to 11.2 the clock passes 11 and the pulse follows the tick; from 11.2 to 11.9 it
    // passes no whole second.
    EXPECT_EQ(log.text, "TST");
}

TEST_F(TimerFixture, ALongStallYieldsOnePulse) {
    StartAt(11.0f);
    FrameAt(11.2f);
    log.text.clear();
    FrameAt(14.5f);
    // The jump from 11.2 to 14.5 passes 12, 13 and 14, yet gives a single S.
    EXPECT_EQ(log.text, "TS");
    EXPECT_FLOAT_EQ(timer->DeltaTime(), 3.3f);
}

TEST_F(TimerFixture, AccumulatesScaledAndUnscaledTime) {
    Timer& t = StartAt(100.0f);
    EXPECT_EQ(t.Time(), 0.0f);
    EXPECT_EQ(t.DeltaTime(), 0.0f);
    EXPECT_EQ(t.TimeScale(), 1.0f);
    FrameAt(100.5f);
    t.SetTimeScale(0.5f);
    FrameAt(101.5f);
    EXPECT_FLOAT_EQ(t.DeltaTime(), 0.5f);
    // Scaled time is 0.5 * 1 + 1.0 * 0.5 = 1.0, while unscaled time is 0.5 + 1.0 = 1.5. The new
    // scale leaves time already counted alone.
    EXPECT_FLOAT_EQ(t.Time(), 1.0f);
    EXPECT_FLOAT_EQ(t.UnscaladeTime(), 1.5f);
}

TEST_F(TimerFixture, ANegativeScaleStopsGameTimeButNotRealTimeOrThePulse) {
    Timer& t = StartAt(5.5f);
    t.SetTimeScale(-2.0f);
    EXPECT_EQ(t.TimeScale(), 0.0f);
    FrameAt(6.25f);
    EXPECT_EQ(t.DeltaTime(), 0.0f);
    EXPECT_EQ(t.Time(), 0.0f);
    EXPECT_FLOAT_EQ(t.UnscaladeTime(), 0.75f);
    // The pulse follows the real clock, which passes 6 between 5.5 and 6.25, even though the scale
    // was raised from -2 to 0.
    EXPECT_EQ(log.text, "TS");
}

TEST_F(TimerFixture, AHandlerThatUnsubscribesDuringTickIsNotCalledNextFrame) {
    StartAt(0.1f);
    log.dropSelfOnTick = true;
    FrameAt(0.2f);
    FrameAt(0.3f);
    EXPECT_EQ(log.text, "T");
    EXPECT_EQ(timer->TICK().Count(), 0);
}

TEST_F(TimerFixture, AFailingTickHandlerSkipsThePulseButTheClockIsUpdated) {
    StartAt(0.9f);
    log.throwOnTick = true;
    clock.now = 1.1f;
    EXPECT_THROW(timer->AdvanceFrame(), std::runtime_error);
    EXPECT_EQ(log.text, "T");
    // The clock values are updated before the handlers run, so the 0.2 from 0.9 to 1.1 is kept
    // despite the throw.
    EXPECT_FLOAT_EQ(timer->UnscaladeTime(), 0.2f);
    log.throwOnTick = false;
    FrameAt(1.2f);  // the skipped second is not made up
    EXPECT_EQ(log.text, "TT");
}

TEST_F(TimerFixture, LateFrameAndFixedStepRaiseTheirEventsWithoutTouchingTheClock) {
    Timer& t = StartAt(3.0f);
    clock.now = 7.0f;
    t.FixedStep();
    t.FixedStep();
    t.LateFrame();
    EXPECT_EQ(log.text, "FFP");
    EXPECT_EQ(t.UnscaladeTime(), 0.0f);
    FrameAt(7.0f);  // the clock still starts from the construction reading
    // Neither FixedStep nor LateFrame took a reading, so this frame covers the full 7.0 - 3.0.
    EXPECT_FLOAT_EQ(t.UnscaladeTime(), 4.0f);
}
