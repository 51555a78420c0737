// Tweens: progress by the frame's delta, start value read when the tween starts, completion,
// kill by target, unscaled time, delays, and the shake's path.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/base/Random.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class TweenTest : public EngineFixture {
protected:
    // The address of the float serves as the target, so Kill(&value) and ActiveTweenCount(&value)
    // find the tween. Both lambdas hold a reference, so the float must outlive the tween or the
    // tween must be ended first.
    Tween FloatTween(float& value, float end, float duration) {
        return To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetTarget(&value);
    }
};

TEST_F(TweenTest, AFloatMovesAlongItsEaseAndCompletesOnce) {
    float value = 2.0f;
    int completions = 0;
    Tween t = FloatTween(value, 6.0f, 1.0f).OnComplete([&] { ++completions; });
    // From 4, a quarter of the way to 6 is 4.5; a start of 2 kept from creation would give 3.
    value = 4.0f;  // the start is read on the first advance, not at creation
    TweenManager::Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 4.5f);
    TweenManager::Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    TweenManager::Update(0.6f, 0.6f);  // overshoots the duration: lands exactly on the end
    EXPECT_FLOAT_EQ(value, 6.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    // One more update after the end, to show that a completed tween is not advanced or reported
    // again.
    TweenManager::Update(1.0f, 1.0f);
    EXPECT_EQ(completions, 1);
    t.SetEase(Ease::OutBack).Kill(true);  // a finished handle is harmless
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TheEaseShapesTheValue) {
    float value = 0.0f;
    // With an overshoot of 2, OutBack at half time is 1 - 3 * 0.125 + 2 * 0.25 = 1.125, so the
    // value is 11.25.
    FloatTween(value, 10.0f, 1.0f).SetEase(Ease::OutBack, 2.0f);
    TweenManager::Update(0.5f, 0.5f);
    EXPECT_NEAR(value, 11.25f, 1e-4f);  // past the end, on its way back
}

TEST_F(TweenTest, KillStopsATargetsTweensWhereTheyAreWithoutCallbacks) {
    float a = 0.0f, b = 0.0f;
    int callbacks = 0;
    FloatTween(a, 1.0f, 1.0f).OnComplete([&] { ++callbacks; });
    // A second tween on the same target whose setter does nothing: it raises the count for a
    // without disturbing the value that the first tween writes.
    To([&a] { return a * 100.0f; }, [](float) {}, 0.0f, 1.0f).SetTarget(&a);
    FloatTween(b, 1.0f, 1.0f).OnComplete([&] { ++callbacks; });
    TweenManager::Update(0.5f, 0.5f);
    EXPECT_EQ(ActiveTweenCount(&a), 2);

    EXPECT_EQ(Kill(&a), 2);
    EXPECT_EQ(ActiveTweenCount(&a), 0);
    EXPECT_EQ(ActiveTweenCount(), 1);
    TweenManager::Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);  // left where it was
    EXPECT_FLOAT_EQ(b, 1.0f);  // the other target ran on
    EXPECT_EQ(callbacks, 1);
    // Nothing of a is left to kill, so the count is 0. A null target is accepted and ends nothing.
    EXPECT_EQ(Kill(&a), 0);
    EXPECT_EQ(Kill(nullptr), 0);
}

// Completing through Kill still counts as a kill in the returned number, but unlike a plain kill
// it sets the end value and runs the callback.
TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
    float value = 0.0f;
    int callbacks = 0;
    FloatTween(value, 3.0f, 1.0f).OnComplete([&] { ++callbacks; });
    EXPECT_EQ(Kill(&value, true), 1);  // not even started: starts and ends at once
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TweenTest, ANewTweenAfterAKillStartsFromWhereTheOldOneStopped) {
    // A button pressed then released mid-press: the release starts from the current scale.
    float scale = 1.0f;
    // Half of the 0.2 s press brings InOutQuad to 0.5, so the scale is 0.9 when it is killed.
    FloatTween(scale, 0.8f, 0.2f).SetEase(Ease::InOutQuad);
    TweenManager::Update(0.1f, 0.1f);
    EXPECT_FLOAT_EQ(scale, 0.9f);
    Kill(&scale);
    // Half of the way from 0.9 to 1 is 0.95. A release that started from the press's end of 0.8
    // would show 0.9 instead.
    FloatTween(scale, 1.0f, 0.1f);
    TweenManager::Update(0.05f, 0.05f);
    EXPECT_FLOAT_EQ(scale, 0.95f);
}

TEST_F(TweenTest, UnscaledTweensUseTheUnscaledDelta) {
    float scaled = 0.0f, unscaled = 0.0f;
    FloatTween(scaled, 1.0f, 1.0f);
    FloatTween(unscaled, 1.0f, 1.0f).SetUnscaled();
    // The first argument is the scaled delta and the second the unscaled one. A paused game passes
    // 0 for the first, and only the tween marked unscaled moves.
    TweenManager::Update(0.0f, 0.5f);  // game paused
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, DelayWaitsAndZeroDurationEndsOnTheFirstUpdate) {
    float delayed = 0.0f, instant = 0.0f;
    int done = 0;
    FloatTween(delayed, 1.0f, 1.0f).SetDelay(0.5f);
    // A duration of zero is allowed and lands on 7 in the first update, though elapsed time
    // divided by duration would have no meaning for it.
    FloatTween(instant, 7.0f, 0.0f).OnComplete([&] { ++done; });
    TweenManager::Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(delayed, 0.0f);
    EXPECT_FLOAT_EQ(instant, 7.0f);
    EXPECT_EQ(done, 1);
    TweenManager::Update(0.5f, 0.5f);  // 0.25 s of delay left, 0.25 s of movement
    EXPECT_FLOAT_EQ(delayed, 0.25f);
    // A negative duration is refused when the tween is created, not at a later update.
    EXPECT_THROW(FloatTween(delayed, 1.0f, -1.0f), std::invalid_argument);
}

TEST_F(TweenTest, ATweenStartedByACallbackRunsFromTheNextUpdate) {
    float value = 0.0f;
    // The callback adds a tween while Update is still running. The new one must be registered but
    // not advanced in that same update, so the value stays at 1 and only the next 0.25 s takes it
    // halfway down to 0.
    FloatTween(value, 1.0f, 0.5f).OnComplete([&] { FloatTween(value, 0.0f, 0.5f); });
    TweenManager::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(ActiveTweenCount(&value), 1);
    TweenManager::Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, VectorTweens) {
    glm::vec3 position(0.0f);
    // The expected halves are small whole numbers, which floats hold exactly, so the vectors can
    // be compared without a tolerance.
    To([&] { return position; }, [&](glm::vec3 p) { position = p; }, glm::vec3(2, 4, -6), 1.0f);
    glm::vec2 anchored(10.0f, 0.0f);
    To([&] { return anchored; }, [&](glm::vec2 p) { anchored = p; }, glm::vec2(0, 10), 1.0f);
    TweenManager::Update(0.5f, 0.5f);
    EXPECT_EQ(position, glm::vec3(1, 2, -3));
    EXPECT_EQ(anchored, glm::vec2(5, 5));
}

struct ShakeRun {
    std::vector<glm::vec3> path;
    bool completed = false;
};

// Reseeds the generator so that a seed fixes the whole path. The tween refers to locals of this
// function, so it has to finish before the return: 40 frames of 1/60 s last about 0.67 s, longer
// than the 0.5 s shake. The path's last frames therefore show the position at rest.
ShakeRun RunShake(std::uint64_t seed, bool fadeOut) {
    Random::Seed(seed);
    glm::vec3 position(1.0f, 2.0f, 3.0f);
    ShakeRun run;
    Shake([&] { return position; }, [&](glm::vec3 p) { position = p; }, 0.5f, glm::vec3(0.3f, 0.2f, 0.1f), 20,
          90.0f, fadeOut)
        .OnComplete([&] { run.completed = true; });
    for (int i = 0; i < 40; ++i) {
        TweenManager::Update(1.0f / 60.0f, 1.0f / 60.0f);
        run.path.push_back(position);
    }
    return run;
}

TEST_F(TweenTest, AShakeStaysWithinItsStrengthAndReturnsToItsStart) {
    ShakeRun run = RunShake(7, true);
    ASSERT_TRUE(run.completed);
    const glm::vec3 origin(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(run.path.back(), origin);
    bool moved = false;
    // Each axis is held to its own strength. The tolerance covers the rounding of p - origin.
    for (const glm::vec3& p : run.path) {
        glm::vec3 offset = glm::abs(p - origin);
        EXPECT_LE(offset.x, 0.3f + 1e-5f);
        EXPECT_LE(offset.y, 0.2f + 1e-5f);
        EXPECT_LE(offset.z, 0.1f + 1e-5f);
        // Without this, a shake that never left its start would pass the limits above.
        moved = moved || offset.x > 0.01f || offset.y > 0.01f;
    }
    EXPECT_TRUE(moved);
    // Fading out: the last third swings less than the first.
    auto largest = [&](std::size_t from, std::size_t to) {
        float m = 0.0f;
        for (std::size_t i = from; i < to; ++i) m = std::max(m, std::abs(run.path[i].x - origin.x));
        return m;
    };
    // The 0.5 s shake fills about 30 of the recorded frames, so these ranges are its last and
    // first thirds; the later frames are at rest and are left out.
    EXPECT_LT(largest(20, 30), largest(0, 10));
    // The same seed gives the same shake, frame for frame.
    EXPECT_EQ(RunShake(7, true).path, run.path);
    // A different seed must change the path, or the equality above would also hold for a shake
    // that ignores the generator.
    EXPECT_NE(RunShake(8, true).path, run.path);
}

}  // namespace

namespace {

TEST_F(TweenTest, ACallbackMayClearOrThrowWithoutBreakingTheRegistry) {
    float a = 0.0f, b = 0.0f;
    // Clears the registry while Update is going through it, so the loop must cope with its tweens
    // vanishing, b's among them.
    FloatTween(a, 1.0f, 0.1f).OnComplete([] { TweenManager::Clear(); });
    FloatTween(b, 1.0f, 1.0f);
    TweenManager::Update(0.1f, 0.1f);
    EXPECT_EQ(ActiveTweenCount(), 0);

    FloatTween(a, 2.0f, 0.1f).OnComplete([] { throw std::runtime_error("callback failed"); });
    // The exception passes through Update to the caller, and the registry must stay usable
    // afterwards.
    EXPECT_THROW(TweenManager::Update(0.1f, 0.1f), std::runtime_error);
    FloatTween(b, 1.0f, 1.0f);
    TweenManager::Update(0.5f, 0.5f);  // the registry still advances tweens
    // Also shows that b was still 0: had the cleared update moved it to 0.1, half of the rest
    // would give 0.55.
    EXPECT_FLOAT_EQ(b, 0.5f);
}

}  // namespace
