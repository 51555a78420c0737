#include "game/autoplay/EscapeRoute.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Game::Autoplay;

namespace {

// Walkable ground that is one rectangle: a walk stops where it would leave it.
EscapeRoute::Ground Box(glm::vec2 min, glm::vec2 max) {
    return [min, max](glm::vec2, glm::vec2 to) { return glm::clamp(to, min, max); };
}

struct Case {
    std::string name;
    glm::vec2 min, max;  // the ground
    glm::vec2 me;
    std::vector<glm::vec2> zombies;
    glm::vec2 expected;  // the way a person would take
    bool eitherSign;     // the opposite way is as good (the zombie is square to both)
};

class EscapeRouteTest : public ::testing::TestWithParam<Case> {};

TEST_P(EscapeRouteTest, TakesTheWayOut) {
    const Case& c = GetParam();
    const glm::vec2 way = EscapeRoute::Choose(c.me, c.zombies, {0.0f, 0.0f}, Box(c.min, c.max));
    EXPECT_NEAR(glm::length(way), 1.0f, 1e-4f);
    const float along = glm::dot(way, glm::normalize(c.expected));
    EXPECT_GE(c.eitherSign ? std::abs(along) : along, 0.7f) << "chose (" << way.x << ", " << way.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, EscapeRouteTest,
    ::testing::Values(
        // In the open, straight away from the only zombie.
        Case{"open_ground", {-50, -50}, {50, 50}, {0, 0}, {{2, 0}}, {-1, 0}, false},
        // Straight away is a wall one step behind: along the wall, not into it.
        Case{"back_to_the_wall", {-50, -50}, {50, 1}, {0, 0}, {{0, -2}}, {1, 0}, true},
        // In a corridor a zombie at the side leaves the corridor's length, either way.
        Case{"corridor_side", {-50, -1}, {50, 1}, {0, 0.5f}, {{0, -0.8f}}, {1, 0}, true},
        // Cornered: out along the free wall, not into the corner.
        Case{"corner", {0, 0}, {50, 50}, {0.5f, 0.5f}, {{2.5f, 0.5f}}, {0, 1}, false},
        // One zombie close and a pack behind the way away from it: around them, to the side.
        Case{"pack_behind",
             {-50, -50},
             {50, 50},
             {0, 0},
             {{1.5f, 0}, {-3, 0.5f}, {-3, -0.5f}, {-3.5f, 0}},
             {0, 1},
             true}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

// Whichever way it takes, the walk goes its whole stride and passes no zombie close.
TEST(EscapeRoute, NeverIntoTheWallOrTheCrowd) {
    struct Check {
        std::string name;
        glm::vec2 min, max, me;
        std::vector<glm::vec2> zombies;
    };
    const std::vector<Check> checks = {
        {"back_to_the_wall", {-50, -50}, {50, 1}, {0, 0}, {{0, -2}}},
        {"corridor_side", {-50, -1}, {50, 1}, {0, 0.5f}, {{0, -0.8f}}},
        {"pack_behind", {-50, -50}, {50, 50}, {0, 0}, {{1.5f, 0}, {-3, 0.5f}, {-3, -0.5f}, {-3.5f, 0}}},
    };
    for (const Check& c : checks) {
        const EscapeRoute::Ground ground = Box(c.min, c.max);
        const glm::vec2 way = EscapeRoute::Choose(c.me, c.zombies, {0.0f, 0.0f}, ground);
        const glm::vec2 end = ground(c.me, c.me + way * EscapeRoute::kStride);
        EXPECT_GT(glm::length(end - c.me), 0.9f * EscapeRoute::kStride) << c.name << ": walked into the wall";
        for (const glm::vec2& zombie : c.zombies)
            EXPECT_GT(EscapeRoute::DistanceToSegment(zombie, c.me + (end - c.me) * 0.4f, end), 1.0f)
                << c.name << ": walked through a zombie";
    }
}

TEST(EscapeRoute, KeepsThePreviousWayWhenThereIsNothingToFlee) {
    const glm::vec2 previous{0.6f, 0.8f};
    const glm::vec2 way = EscapeRoute::Choose({0, 0}, {}, previous, Box({-5, -5}, {5, 5}));
    EXPECT_EQ(way, previous);
}

// Two equal ways (a zombie exactly between them): the previous one is kept, so the walk does
// not flip from one frame's choice to the other's.
TEST(EscapeRoute, HoldsItsWayBetweenEqualChoices) {
    const auto ground = Box({-50, -1}, {50, 1});
    const std::vector<glm::vec2> zombies = {{0, -0.9f}};
    for (const glm::vec2 previous : {glm::vec2{1, 0}, glm::vec2{-1, 0}}) {
        const glm::vec2 way = EscapeRoute::Choose({0, 0.5f}, zombies, previous, ground);
        EXPECT_GT(glm::dot(way, previous), 0.9f) << "previous (" << previous.x << ")";
    }
}

TEST(EscapeRoute, DistanceToSegment) {
    EXPECT_FLOAT_EQ(EscapeRoute::DistanceToSegment({0, 1}, {-1, 0}, {1, 0}), 1.0f);  // beside the middle
    EXPECT_FLOAT_EQ(EscapeRoute::DistanceToSegment({3, 0}, {-1, 0}, {1, 0}), 2.0f);  // past the end
    EXPECT_FLOAT_EQ(EscapeRoute::DistanceToSegment({1, 2}, {1, 1}, {1, 1}), 1.0f);   // a point
}

}  // namespace
