/*
 * Drops, pushes and stacks ragdolls in a small physics world and checks where they end up, when
 * they sleep and what they cost. The fixture loads one definition, which its tests share between
 * ragdolls. A test hands Simulate a world-space pose, advances the world in steps of 0.02 s, then
 * reads the part bodies or awake counts; Animate takes the ragdoll out of the simulation again.
 * The last two tests need no world: they check the error text for bad JSON and for a bone the
 * skeleton lacks.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"

#include "engine/physics/TestHumanoid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Engine::Physics;

namespace {

// Without the variable the path is relative, so the tests then depend on the directory they are
// run from.
std::filesystem::path AssetRoot() {
    const char* root = std::getenv("BRINDLEFORT_ASSETS");
    return root ? std::filesystem::path(root) : std::filesystem::path("assets");
}

// A new fixture is made for each test, so no body is left over from another. Ragdolls local to a
// test body are destroyed before the world they refer to.
struct RagdollFixture : ::testing::Test {
    PhysicsWorld world;
    RagdollSkeleton skeleton = Testing::MakeHumanoidSkeleton();
    std::shared_ptr<const RagdollDefinition> definition;

    void SetUp() override {
        // The tests take y = 0 as ground level, so heights below can be read directly as heights
        // above the ground.
        world.CreateBody({.Type = BodyType::Static,
                          .Collider = Shape::Box({50.0f, 1.0f, 50.0f}),
                          .Position = {0.0f, -1.0f, 0.0f}});
        // Bone names are resolved against the skeleton here; a name it lacks throws, which fails
        // the test before its body runs.
        definition = std::make_shared<RagdollDefinition>(
            RagdollDescription::Load(AssetRoot() / "Ragdolls" / "Humanoid.json"), skeleton);
    }

    // Compares the positions of the bodies, not the surfaces of their shapes. With no parts it
    // returns the 1e9 start value.
    float Lowest(const Ragdoll& ragdoll) const {
        float lowest = 1e9f;
        for (std::size_t i = 0; i < ragdoll.PartCount(); ++i)
            lowest = std::min(lowest, ragdoll.PartBody(i).Position().y);
        return lowest;
    }
};

}  // namespace

TEST_F(RagdollFixture, PushedRagdollFallsBackAndRestsOnTheGroundWithinThreeSeconds) {
    Ragdoll ragdoll(world, definition);
    // 100 s lies far beyond the 3 s simulated below, so the limit cannot be what stops it.
    ragdoll.SetForceSleepAfter(100.0f);  // it must come to rest by itself
    const auto pose = Testing::PoseAt(skeleton, glm::mat4(1.0f));
    ragdoll.Simulate(pose);
    // Thrown up and back (the unit faces +Z), as a unit's death push.
    ragdoll.AddPushForce({0.0f, 1500.0f, -1200.0f}, ForceMode::Force);
    // Negative means not yet at rest; it also ends the loop at the first step that finds the
    // ragdoll still. 150 steps of 0.02 s make the 3 s.
    float restedAt = -1.0f;
    for (int step = 1; step <= 150 && restedAt < 0.0f; ++step) {
        world.Step(0.02f);
        if (ragdoll.IsAtRest()) restedAt = step * 0.02f;
    }
    ASSERT_GT(restedAt, 0.0f) << "still awake after 3 s";
    EXPECT_GT(restedAt, 0.5f) << "a pushed body cannot be still at once";
    const Body& hips = ragdoll.PartBody(0);
    // The hips bone starts at y = 1 and z = 0, so both limits need real movement.
    EXPECT_LT(hips.Position().y, 0.35f) << "lies on the ground";
    EXPECT_LT(hips.Position().z, -0.2f) << "thrown backwards";
    EXPECT_GT(Lowest(ragdoll), -0.05f) << "no limb sank into the ground";
}

// Past the sleep limit a ragdoll is put to sleep once it only twitches, not while it flies.
TEST_F(RagdollFixture, StillAwakeAfterTheLimitIsPutToSleepOnceItLanded) {
    // Runs the same throw with a given sleep limit and returns the time of rest in seconds, or -1
    // if 5 s were not enough.
    auto restTime = [&](float limit) {
        // Each run has its own world, so the two times differ by the limit alone.
        PhysicsWorld fresh;
        fresh.CreateBody({.Type = BodyType::Static,
                          .Collider = Shape::Box({50.0f, 1.0f, 50.0f}),
                          .Position = {0.0f, -1.0f, 0.0f}});
        Ragdoll ragdoll(fresh, definition);
        ragdoll.SetForceSleepAfter(limit);
        ragdoll.Simulate(Testing::PoseAt(skeleton, glm::mat4(1.0f)));
        ragdoll.AddPushForce({0.0f, 4000.0f, -1500.0f}, ForceMode::Force);  // thrown high
        for (int step = 1; step <= 250; ++step) {
            fresh.Step(0.02f);
            if (ragdoll.IsAtRest()) {
                EXPECT_LT(ragdoll.PartBody(0).Position().y, 0.4f)
                    << "asleep before it reached the ground, limit " << limit << " at " << step * 0.02f;
                // At rest has to mean that every body sleeps, not just the hips.
                EXPECT_EQ(fresh.AwakeBodyCount(), 0u);
                return static_cast<float>(step) * 0.02f;
            }
        }
        return -1.0f;
    };
    const float natural = restTime(100.0f);
    // 0.3 s runs out after about 15 steps, while the ragdoll is still in the air, so sleep has to
    // wait for the landing.
    const float forced = restTime(0.3f);
    ASSERT_GT(natural, 0.0f);
    ASSERT_GT(forced, 0.0f);
    EXPECT_GT(forced, 0.6f) << "the flight takes longer than that: it was frozen in the air";
    EXPECT_LT(forced, natural) << "the limit did not shorten the twitching on the ground";
}

// A ragdoll at rest lies frozen: one that falls onto it lands on it, and it neither wakes nor
// moves (a pile of the dead costs nothing while the next one settles on it).
TEST_F(RagdollFixture, ARestingRagdollIsNotWokenByOneLandingOnIt) {
    Ragdoll below(world, definition);
    below.Simulate(Testing::PoseAt(skeleton, glm::mat4(1.0f)));
    for (int step = 0; step < 250 && !below.IsAtRest(); ++step) world.Step(0.02f);
    ASSERT_TRUE(below.IsAtRest());
    const glm::vec3 lying = below.PartBody(0).Position();

    Ragdoll above(world, definition);
    // Raising the root by 1 puts the hips bone at y = 2 and the feet at 1.08, clear of the one
    // lying below.
    const glm::mat4 higher = glm::translate(glm::mat4(1.0f), glm::vec3(lying.x, 1.0f, lying.z));
    above.Simulate(Testing::PoseAt(skeleton, higher));
    // Checked before any step: Simulate alone must wake all parts of the new one and none of the
    // old.
    EXPECT_EQ(world.AwakeBodyCount(), above.PartCount()) << "only the falling one is awake";
    float lowest = 1e9f;
    for (int step = 0; step < 60; ++step) {
        world.Step(0.02f);
        // At most, not equal, since the falling one may itself go to sleep within these 60 steps.
        EXPECT_LE(world.AwakeBodyCount(), above.PartCount()) << "the one below woken at step " << step;
        // Keeps the lowest height over the whole fall, so sinking through and being pushed back
        // out would show too.
        lowest = std::min(lowest, above.PartBody(0).Position().y);
    }
    EXPECT_LT(glm::length(below.PartBody(0).Position() - lying), 1e-4f) << "the one below did not move";
    EXPECT_GT(lowest, lying.y) << "the one above came to lie on it, not through it";
}

// Simulate must place every body where the animated bones are and give the joints frames that
// match, so nothing jumps on the first steps: turned, mirrored and scaled units alike.
TEST_F(RagdollFixture, BodiesStartAtTheAnimatedPoseWithoutAJump) {
    // Without gravity, any movement must come from the starting state, such as joint frames that
    // disagree with the bodies. The roots are raised by 0.5 to keep the feet off the ground.
    world.SetGravity({0.0f, 0.0f, 0.0f});
    const struct {
        const char* Name;
        glm::mat4 Root;
    } cases[] = {
        {"plain", glm::translate(glm::mat4(1.0f), glm::vec3(2, 0.5f, 1))},
        {"turned", glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(-3, 0.5f, 0)), glm::radians(130.0f),
                               glm::vec3(0, 1, 0))},
        {"mirrored", glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.5f, 4)), glm::vec3(-1, 1, 1))},
    };
    // One ragdoll serves all cases, so each later case also tests Simulate after Animate.
    Ragdoll ragdoll(world, definition);
    for (const auto& c : cases) {
        auto pose = Testing::PoseAt(skeleton, c.Root);
        ragdoll.Simulate(pose);
        std::vector<glm::vec3> start;
        for (std::size_t i = 0; i < ragdoll.PartCount(); ++i) start.push_back(ragdoll.PartBody(i).Position());
        for (int step = 0; step < 25; ++step) world.Step(0.02f);
        for (std::size_t i = 0; i < ragdoll.PartCount(); ++i) {
            EXPECT_LT(glm::length(ragdoll.PartBody(i).Position() - start[i]), 0.02f)
                << c.Name << ": body of " << definition->BoneName(static_cast<int>(i)) << " moved";
        }
        // Read back, the bones are where the animation put them.
        std::vector<glm::mat4> back = pose;
        // Cleared so that a bone ReadPose leaves unwritten fails below instead of matching its old
        // value.
        for (auto& m : back) m = glm::mat4(0.0f);
        ragdoll.ReadPose(back);
        // Bones without a body are not compared.
        for (const RagdollPart& part : definition->Parts()) {
            const auto b = static_cast<std::size_t>(part.Bone);
            EXPECT_LT(glm::length(glm::vec3(back[b][3]) - glm::vec3(pose[b][3])), 0.02f) << c.Name;
            // Columns 0 and 1 are the bone's axes. In the mirrored case the x axis is (-1, 0, 0),
            // so a pose read back without the mirroring would be off by 2.
            EXPECT_LT(glm::length(glm::vec3(back[b][0]) - glm::vec3(pose[b][0])), 0.05f)
                << c.Name << " x axis";
            EXPECT_LT(glm::length(glm::vec3(back[b][1]) - glm::vec3(pose[b][1])), 0.05f)
                << c.Name << " y axis";
        }
        ragdoll.Animate();
    }
}

TEST_F(RagdollFixture, AnimatedAgainAfterDyingIsLimpAndCostsNothing) {
    Ragdoll ragdoll(world, definition);
    ragdoll.Simulate(Testing::PoseAt(skeleton, glm::mat4(1.0f)));
    // 0.4 s leaves it in the middle of its fall, so Animate has moving bodies to stop.
    for (int step = 0; step < 20; ++step) world.Step(0.02f);
    ragdoll.Animate();
    EXPECT_FALSE(ragdoll.IsSimulated());
    // An animated ragdoll also counts as at rest; IsSimulated tells the two states apart.
    EXPECT_TRUE(ragdoll.IsAtRest());
    EXPECT_EQ(world.AwakeBodyCount(), 0u);
    for (std::size_t i = 0; i < ragdoll.PartCount(); ++i) {
        EXPECT_TRUE(ragdoll.PartBody(i).IsKinematic());
        EXPECT_FALSE(ragdoll.PartBody(i).IsCollisionEnabled());
    }
    // Out of the simulation: a body passing through finds nothing to hit.
    EXPECT_EQ(world.SimulatedObjectCount(), 1u);
    // And it can die again.
    ragdoll.Simulate(Testing::PoseAt(skeleton, glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0))));
    EXPECT_EQ(world.AwakeBodyCount(), ragdoll.PartCount());
}

TEST(RagdollDescription, BadContentNamesTheFileAndField) {
    // Expected is a part of the message, here mostly the JSON path of the bad field, with array
    // indices counted from 0.
    const struct {
        const char* Json;
        const char* Expected;
    } cases[] = {
        {R"({"Bodies": []})", "r.json: /Bodies: must be a non-empty array"},
        {R"({"Bodies": [{"Bone": "hips", "Shape": "cone", "Length": 1}]})", "/Bodies/0/Shape"},
        {R"({"Bodies": [{"Bone": "hips", "Shape": "box"}]})", "/Bodies/0: needs a \"Tip\""},
        {R"({"Bodies": [{"Bone": "hips", "Shape": "box", "Length": 1, "Colour": 1}]})",
         "/Bodies/0/Colour: unknown"},
        {R"({"Bodies": [{"Bone": "hips", "Shape": "box", "Length": 1},
                        {"Bone": "arm", "Shape": "box", "Length": 1, "Parent": "leg",
                         "Joint": {"Type": "fixed"}}]})",
         "/Bodies/1/Parent"},
        {R"({"Bodies": [{"Bone": "hips", "Shape": "box", "Length": 1},
                        {"Bone": "arm", "Shape": "box", "Length": 1, "Parent": "hips"}]})",
         "/Bodies/1/Joint"},
        {R"({"TotalMass": -1, "Bodies": [{"Bone": "hips", "Shape": "box", "Length": 1}]})", "/TotalMass"},
        {R"({"Bodies": [)", "r.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        try {
            RagdollDescription::FromJson(c.Json, "r.json");
            // Reached only when the bad content was parsed without an exception.
            ADD_FAILURE() << "accepted: " << c.Json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
        }
    }
}

TEST(RagdollDefinition, MissingBoneNamesTheBodyAndBone) {
    // This description is valid in itself: parsing does not know the skeleton, so the missing bone
    // shows up when the definition is built.
    auto description = RagdollDescription::FromJson(
        R"({"Bodies": [{"Bone": "Hips", "Shape": "box", "Length": 0.2},
                       {"Bone": "tail", "Shape": "capsule", "Length": 0.5, "Parent": "Hips",
                        "Joint": {"Type": "fixed"}}]})",
        "tail.json");
    try {
        RagdollDefinition definition(description, Testing::MakeHumanoidSkeleton());
        FAIL() << "a missing bone was accepted";
    } catch (const std::runtime_error& e) {
        // Compares the whole message, including the file name that was given to FromJson and
        // carried along by the description.
        EXPECT_STREQ(e.what(), "tail.json: /Bodies/1/Bone: the skeleton has no bone \"tail\"");
    }
}
