/*
 * Seeds the shared generator before drawing, so results repeat exactly. The integer range excludes
 * its upper bound: -2 to 3 yields five values, and an empty or reversed range returns the first
 * argument. The float range includes both ends and accepts them in either order.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(Random, SameSeedGivesSameSequence) {
    Engine::Random::Seed(42);
    std::vector<std::uint64_t> first;
    for (int i = 0; i < 16; ++i) first.push_back(Engine::Random::Next());
    Engine::Random::Seed(42);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(first[i], Engine::Random::Next());
}

TEST(Random, IntegerRangeStaysInsideAndCoversEveryValue) {
    Engine::Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Engine::Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Engine::Random::Range(5, 5), 5);
    EXPECT_EQ(Engine::Random::Range(5, 1), 5);
}

TEST(Random, FloatRangeIsInclusiveAndOrderFree) {
    Engine::Random::Seed(9);
    for (int i = 0; i < 2000; ++i) {
        float v = Engine::Random::Range(1.0f, -1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(Engine::Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
