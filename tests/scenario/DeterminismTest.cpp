// A seeded run is reproducible: the showcase's chase (zombies over the navigation mesh, ragdoll
// deaths, a survivor the input can drive) run twice for 600 frames in this process ends with one
// exact state hash; another seed or other input ends elsewhere.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/runtime/StateHash.h"
#include "examples/showcase/ShowcaseLaunch.h"
#include "scenario/Scenario.h"

namespace {

constexpr int kFrames = 600;

struct ChaseEnd {
    std::uint64_t hash;
    int frames;
};

// `drive`: the survivor walks right for a second from frame 100 (the autopilot steps aside).
ChaseEnd Chase(int seed, bool drive = false) {
    Showcase::LaunchChoices choices;
    choices.Chase = true;
    choices.Scene.Agents = 60;
    choices.Scene.Effects = false;
    Scenario s({"--seed", std::to_string(seed), "--screensize", "320x180"},
               Showcase::MakeLaunchSettings(choices), {.drawing = false});
    int frames = 0;
    if (drive) {
        frames += s.RunFrames(100);
        s.HoldAxes(1.0f, 0.0f, 60);
        frames += 61;
    }
    frames += s.RunFrames(kFrames - frames);
    EXPECT_TRUE(s.LogContains("navigation mesh of"));  // the chase was built
    EXPECT_EQ(Engine::StateHash::ContributorNames(),
              (std::vector<std::string>{"transforms", "crowd", "physics"}));
    return {s.StateHash(), frames};
}

TEST(DeterminismTest, ASeededChaseEndsWithTheSameHashOnEveryRun) {
    const ChaseEnd first = Chase(7);
    const ChaseEnd second = Chase(7);
    ASSERT_EQ(first.frames, kFrames);
    EXPECT_EQ(first.hash, second.hash);
    // Printed, so that runs of one build can be compared across processes and presets.
    std::printf("%s\n", Engine::StateHash::FormatLine(first.hash).c_str());

    // The hash sees what happened: another seed, or the player's input, ends elsewhere.
    EXPECT_NE(Chase(8).hash, first.hash);
    const ChaseEnd driven = Chase(7, true);
    EXPECT_EQ(driven.frames, kFrames);
    EXPECT_NE(driven.hash, first.hash);
}

}  // namespace
