/*
 * Checks the log switch of Game::Log and the random ranges of MathUtil. The log test reads its
 * lines back through a capture, and the random tests seed the shared generator first, so their
 * draws repeat from run to run.
 */
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/core/Log.h"
#include "game/core/MathUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using Engine::LogLevel;
using Game::Utilities::MathUtil;

namespace {
// Puts the global switch back on leaving the scope, however the test ends, so later tests still
// see their Info lines.
struct LogsSwitch {
    bool saved = Game::Log::IsLogsEnabled;
    ~LogsSwitch() { Game::Log::IsLogsEnabled = saved; }
};
}  // namespace

TEST(GameLog, InfoObeysTheSwitchAndTheOtherLevelsAlwaysWrite) {
    LogsSwitch restore;
    Engine::LogCapture capture;
    Game::Log::Info("shown");
    Game::Log::IsLogsEnabled = false;
    Game::Log::Info("hidden");
    Game::Log::Warning("warned");
    Game::Log::Error("failed");
    Game::Log::Exception(std::runtime_error("thrown"));

    EXPECT_EQ(capture.Texts(LogLevel::Info), std::vector<std::string>{"shown"});
    EXPECT_EQ(capture.Texts(LogLevel::Warning), std::vector<std::string>{"warned"});
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{"failed"});
    EXPECT_TRUE(capture.Contains("thrown"));
    EXPECT_FALSE(capture.Contains("hidden"));
}

TEST(MathUtil, IntegerRangesIncludeBothEnds) {
    Engine::Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(MathUtil::Random(3, 3), 3);
        seen.insert(MathUtil::Random(0, 1));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));

    std::set<int> top;
    // An upper end of INT_MAX leaves no room for max + 1 in an int, and both values must still
    // turn up.
    for (int i = 0; i < 200; ++i) top.insert(MathUtil::Random(INT_MAX - 1, INT_MAX));
    EXPECT_EQ(top, (std::set<int>{INT_MAX - 1, INT_MAX}));
}

TEST(MathUtil, FloatRangesStayWithinTheWidenedBounds) {
    Engine::Random::Seed(11);
    // Each starts at the opposite end of the range, so the draws pull them outwards.
    float low = 1.0f, high = -1.0f;
    for (int i = 0; i < 2000; ++i) {
        const float value = MathUtil::Random(-1.0f, 1.0f);
        ASSERT_GE(value, -1.0f);
        // The upper bound is slightly wider than the requested 1, so a draw may land just above
        // it.
        ASSERT_LE(value, 1.0001f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_LT(low, -0.9f);
    EXPECT_GT(high, 0.9f);
}

TEST(MathUtil, TheSameSeedGivesTheSameDraws) {
    Engine::Random::Seed(42);
    const int a = MathUtil::Random(0, 1000);
    const float b = MathUtil::Random(0.0f, 5.0f);
    // Seeding again restarts the sequence, so the draws must be repeated in the same order, the
    // integer first and then the float.
    Engine::Random::Seed(42);
    EXPECT_EQ(MathUtil::Random(0, 1000), a);
    EXPECT_EQ(MathUtil::Random(0.0f, 5.0f), b);
}
