// The render scale's automatic mode, fed frame times with no GL: where it settles for a load,
// how fast it goes down and how slowly up, and that it does not swing between two steps.

#include "engine/render/RenderScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::RenderScaleController;
using Tuning = RenderScaleController::Tuning;

struct Stretch {
    double Milliseconds;
    int Frames;
};

int Feed(RenderScaleController& controller, const std::vector<Stretch>& stretches) {
    for (const Stretch& s : stretches)
        for (int i = 0; i < s.Frames; ++i) controller.AddFrame(s.Milliseconds);
    return controller.Percent();
}

TEST(RenderScale, FrameTimeSequencesEndAtTheExpectedScale) {
    const Tuning t;
    const int settle = t.SettleFrames, over = t.OverFrames, room = t.RoomFrames;
    struct Case {
        const char* Name;
        std::vector<Stretch> Frames;
        int Expected;
    };
    const Case cases[] = {
        {"well inside the budget it stays at full size", {{20, 2000}}, 100},
        {"a load's single long frame is not a trend", {{20, 100}, {400, 1}, {20, 100}}, 100},
        {"two load hitches in a row are not either", {{20, 100}, {400, 2}, {20, 100}}, 100},
        {"a short burst over budget is ridden out", {{20, 100}, {50, 5}, {20, 100}}, 100},
        {"just over budget, one frame short of sustained", {{40, over - 1}}, 100},
        {"sustained overload: one step as soon as it is sustained", {{40, over}}, 90},
        {"each further step waits for the settle and a new sustained run", {{40, over + settle + over}}, 80},
        {"heavy overload goes all the way down quickly", {{60, 5 * (over + settle)}}, 50},
        {"never below 50 %", {{90, 3000}}, 50},
        {"room: no step up before the wait is over", {{40, over}, {10, settle + room - 1}}, 90},
        {"room: one step up once the wait is over", {{40, over}, {10, settle + room}}, 100},
        {"room only counts while the next step would still fit",
         {{40, over}, {23, settle + 3 * room}},
         90},  // 23 ms at 90 % would be 28 ms at 100 %: above three quarters of the budget
        {"a long frame in the middle of the room restarts the wait",
         {{40, over}, {10, settle + room - 10}, {400, 3}, {10, room - 10}},
         90},
        {"frames at the budget itself are not overload", {{33, 3000}}, 100},
        {"nor are frames that waited for a 60 Hz display's second refresh", {{33.4, 3000}}, 100},
        {"a little more than that is", {{35.5, over}}, 90},
        {"not a number and negative times are ignored",
         {{std::numeric_limits<double>::quiet_NaN(), 50}, {-5, 50}, {20, 10}},
         100},
    };
    for (const Case& c : cases) {
        RenderScaleController controller;
        EXPECT_EQ(Feed(controller, c.Frames), c.Expected) << c.Name;
    }
}

// Loads of a part that goes with the pixels drawn (`PixelMs` at full size) and a part that does
// not (`FixedMs`). Automatic finds the largest step whose frames fit the budget and then stays
// on it, whether the frames are bound by their pixels or not.
TEST(RenderScale, AutomaticSettlesOnTheLargestStepThatFitsAndStaysThere) {
    struct Case {
        double FixedMs, PixelMs;
        int Expected;
    };
    for (const Case& c :
         {Case{0, 25, 100}, Case{0, 36, 90}, Case{0, 50, 80}, Case{0, 60, 70}, Case{0, 80, 60},
          Case{0, 130, 50}, Case{15, 20, 90}, Case{12, 40, 70}, Case{6, 51, 70}, Case{40, 5, 50}}) {
        RenderScaleController controller;
        auto cost = [&] {
            const double share = controller.Percent() / 100.0;
            return c.FixedMs + c.PixelMs * share * share;
        };
        for (int i = 0; i < 1000; ++i) controller.AddFrame(cost());
        EXPECT_EQ(controller.Percent(), c.Expected) << c.FixedMs << " + " << c.PixelMs << " ms";
        int changes = 0;
        for (int i = 0, last = controller.Percent(); i < 20000; ++i, last = controller.Percent()) {
            controller.AddFrame(cost());
            changes += controller.Percent() != last;
        }
        EXPECT_EQ(changes, 0) << c.FixedMs << " + " << c.PixelMs << " ms: the scale moved after settling";
    }
}

// After a hard stretch (a load, a crowd) the scale comes back up step by step once the frames
// have room again, each step after its wait.
TEST(RenderScale, AfterAHardStretchTheScaleClimbsBackOneStepPerWait) {
    const Tuning t;
    RenderScaleController controller;
    EXPECT_EQ(Feed(controller, {{60, 200}}), 50);
    std::vector<int> ups;
    for (int frame = 0, last = controller.Percent(); frame < 2000; ++frame, last = controller.Percent()) {
        controller.AddFrame(6.0 + 14.0 * controller.Scale() * controller.Scale());
        if (controller.Percent() != last) ups.push_back(controller.Percent());
    }
    EXPECT_EQ(ups, (std::vector<int>{60, 70, 80, 90, 100}));
    EXPECT_EQ(controller.RoomWait(), t.RoomFrames) << "every step held";
}

// When the cost jumps between two steps (what pixel counts do not predict), each step up that
// is undone makes the next try wait twice as long, up to the longest wait.
TEST(RenderScale, AStepUpThatDoesNotHoldMakesTheNextTryWaitLonger) {
    const Tuning t;
    RenderScaleController controller;
    auto cost = [&] { return controller.Percent() > 80 ? 45.0 : 10.0; };
    std::vector<int> upsAt;
    for (int frame = 0, last = controller.Percent(); frame < 12000; ++frame, last = controller.Percent()) {
        controller.AddFrame(cost());
        if (controller.Percent() > last) upsAt.push_back(frame);
    }
    EXPECT_EQ(controller.RoomWait(), t.MaxRoomFrames);
    ASSERT_GE(upsAt.size(), 3u);
    for (std::size_t i = 2; i < upsAt.size(); ++i)
        EXPECT_GT(upsAt[i] - upsAt[i - 1], upsAt[1] - upsAt[0]) << "try " << i;
    // Always trying again after the first wait would be one try in every ~160 frames.
    EXPECT_LE(upsAt.size(), 14u);
    EXPECT_LE(controller.Percent(), 90);
}

// A scene's load holds the count: its first frames, however long, lower nothing, and what was
// counted before it starts again.
TEST(RenderScale, AFreshlyLoadedSceneIsNotJudgedByItsFirstFrames) {
    const Tuning t;
    RenderScaleController held;
    held.HoldForLoad();
    EXPECT_EQ(Feed(held, {{120, t.LoadHoldFrames}, {20, 500}}), 100);
    RenderScaleController unheld;
    EXPECT_LT(Feed(unheld, {{120, t.LoadHoldFrames}, {20, 500}}), 100);
    // Overload almost sustained, then a load: the count starts again after the hold.
    RenderScaleController counting;
    Feed(counting, {{40, t.OverFrames - 1}});
    counting.HoldForLoad();
    EXPECT_EQ(Feed(counting, {{40, t.LoadHoldFrames + t.OverFrames - 1}}), 100);
    EXPECT_EQ(Feed(counting, {{40, 1}}), 90);
}

TEST(RenderScale, FixedSettingsAreStepsAndIgnoreFrameTimes) {
    struct Case {
        int Asked, Percent;
    };
    for (const Case& c : {Case{50, 50}, Case{73, 70}, Case{75, 80}, Case{100, 100}, Case{120, 100},
                          Case{10, 50}, Case{-40, 50}}) {
        RenderScaleController controller;
        controller.SetSetting(c.Asked);
        EXPECT_FALSE(controller.IsAutomatic());
        EXPECT_EQ(controller.Setting(), c.Percent) << "asked " << c.Asked;
        EXPECT_EQ(Feed(controller, {{90, 500}, {5, 2000}}), c.Percent) << "asked " << c.Asked;
    }
    // Back to automatic: it starts again from full size.
    RenderScaleController controller;
    controller.SetSetting(60);
    controller.SetSetting(RenderScaleController::kAutomatic);
    EXPECT_TRUE(controller.IsAutomatic());
    EXPECT_EQ(controller.Percent(), 100);
    EXPECT_EQ(Feed(controller, {{60, 200}}), 50);
    controller.SetSetting(RenderScaleController::kAutomatic);  // the same again: no restart
    EXPECT_EQ(controller.Percent(), 50);
}

TEST(RenderScale, ScaledSizesRoundAndNeverVanish) {
    struct Case {
        glm::ivec2 Size;
        int Percent;
        glm::ivec2 Expected;
    };
    for (const Case& c : {Case{{1280, 720}, 100, {1280, 720}}, Case{{1280, 720}, 50, {640, 360}},
                          Case{{1280, 720}, 70, {896, 504}}, Case{{2400, 1080}, 90, {2160, 972}},
                          Case{{1, 1}, 50, {1, 1}}, Case{{3, 5}, 50, {2, 3}}})
        EXPECT_EQ(RenderScaleController::ScaledSize(c.Size, c.Percent), c.Expected)
            << c.Size.x << "x" << c.Size.y << " at " << c.Percent;
}

}  // namespace

// The run's own choice (--render-scale) wins over the player's setting until it is lifted.
TEST(RenderScale, ARunsOverrideWinsOverTheSetting) {
    namespace Choice = Engine::RenderScale;
    Choice::SetSetting(70);
    EXPECT_EQ(Choice::Setting(), 70);
    Choice::SetOverride(RenderScaleController::kAutomatic);
    EXPECT_EQ(Choice::Setting(), RenderScaleController::kAutomatic);
    Choice::SetSetting(90);  // the settings applied again: the override still stands
    EXPECT_EQ(Choice::Setting(), RenderScaleController::kAutomatic);
    Choice::SetOverride(54);
    EXPECT_EQ(Choice::Setting(), 50);
    Choice::SetOverride(std::nullopt);
    EXPECT_EQ(Choice::Setting(), 90);
    Choice::SetSetting(RenderScaleController::kAutomatic);
}
