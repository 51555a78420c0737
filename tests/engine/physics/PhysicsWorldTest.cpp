/*
 * Steps a small world of boxes and spheres 0.02 s at a time and compares where bodies end up, how
 * fast they move and what the world lists with values worked out by hand. The tests on the fixture
 * start with a static ground whose top face is at y = 0, so a crate or sphere with a half height
 * of 0.5 rests with its centre at y = 0.5. Forces, poses and collision switches are set between
 * steps and take effect through them. The world owns its bodies and joints; the tests hold plain
 * references, valid until the matching destroy call.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Engine::Physics;

namespace {

struct WorldFixture : ::testing::Test {
    PhysicsWorld world;
    Body* ground = nullptr;

    void SetUp() override {
        ground = &world.CreateBody({.Type = BodyType::Static,
                                    .Collider = Shape::Box({50.0f, 1.0f, 50.0f}),
                                    .Position = {0.0f, -1.0f, 0.0f}});
    }

    // The body type is left out: the default is a simulated body, which falls.
    Body& Crate(glm::vec3 position, float mass = 10.0f) {
        return world.CreateBody({.Collider = Shape::Box({0.5f, 0.5f, 0.5f}),
                                 .Mass = mass,
                                 .Position = position,
                                 .AngularDamping = 0.5f});
    }

    // The float sum drifts, so the number of steps is about seconds / 0.02, not exact: Run(0.5f)
    // makes about 25.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.02f) world.Step(0.02f);
    }
};

}  // namespace

TEST_F(WorldFixture, SimulatedBodyFallsRestsOnGroundAndSleeps) {
    Body& crate = Crate({0.0f, 3.0f, 0.0f});
    Run(3.0f);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.03f);
    EXPECT_TRUE(crate.IsSleeping());
    // The static ground must not count as awake either.
    EXPECT_EQ(world.AwakeBodyCount(), 0u);
}

// A force is spread over the next step (v += F/m·dt); an impulse acts at once (v += I/m).
TEST_F(WorldFixture, ForceModesChangeVelocityAsDocumented) {
    world.SetGravity({0.0f, 0.0f, 0.0f});
    struct Case {
        ForceMode Mode;
        float Expected;  // m/s after one 0.02 s step, from 100 units on a 10 kg body
    };
    // Expected speeds in order: 0.2, 2, 10 and 100 m/s. The modes with Force and Impulse divide by
    // the mass, the other two ignore it.
    const Case cases[] = {{ForceMode::Force, 100.0f / 10.0f * 0.02f},
                          {ForceMode::Acceleration, 100.0f * 0.02f},
                          {ForceMode::Impulse, 100.0f / 10.0f},
                          {ForceMode::VelocityChange, 100.0f}};
    for (const Case& c : cases) {
        Body& crate = Crate({0.0f, 10.0f, 0.0f});
        crate.AddForce({100.0f, 0.0f, 0.0f}, c.Mode);
        world.Step(0.02f);
        EXPECT_NEAR(crate.LinearVelocity().x, c.Expected, 1e-3f) << static_cast<int>(c.Mode);
        // A force lasts one step only.
        world.Step(0.02f);
        // Were the push kept for a second step, Force would read 0.4 here and Acceleration 4.
        EXPECT_NEAR(crate.LinearVelocity().x, c.Expected, 1e-3f) << static_cast<int>(c.Mode);
        // After two steps the Force crate has moved only about 8 mm; left in place, it would
        // overlap the next crate and spoil its speed.
        world.DestroyBody(crate);
    }
}

TEST_F(WorldFixture, KinematicBodyFollowsItsPoseAndPushesSimulatedOnes) {
    Body& pusher = world.CreateBody({.Type = BodyType::Kinematic,
                                     .Collider = Shape::Box({0.5f, 0.5f, 0.5f}),
                                     .Position = {-2.0f, 0.5f, 0.0f}});
    Body& crate = Crate({0.0f, 0.5f, 0.0f}, 1.0f);
    Run(0.5f);
    // 100 steps of 0.03 m carry the pusher from x = -2 to 1. The gap between the faces is 1 m, so
    // contact comes at about step 34, and the pusher's front face ends at x = 1.5.
    for (int i = 1; i <= 100; ++i) {
        pusher.MoveKinematic({-2.0f + i * 0.03f, 0.5f, 0.0f}, glm::quat(1, 0, 0, 0));
        world.Step(0.02f);
    }
    EXPECT_NEAR(pusher.Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(pusher.Position().y, 0.5f, 1e-4f);
    EXPECT_GT(crate.Position().x, 1.5f) << "the crate was pushed ahead of the kinematic body";
}

TEST_F(WorldFixture, DisabledColliderFallsThroughTheGroundAndEnabledAgainStops) {
    Body& crate = Crate({0.0f, 2.0f, 0.0f});
    crate.SetCollisionEnabled(false);
    Run(1.0f);
    EXPECT_LT(crate.Position().y, 0.0f);
    // Pose and speed are reset before collision returns, so the crate meets the ground from above
    // and not from inside or below it.
    crate.SetPose({0.0f, 2.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    crate.SetLinearVelocity({0, 0, 0});
    crate.SetCollisionEnabled(true);
    Run(2.0f);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.03f);
}

TEST_F(WorldFixture, KinematicToSimulatedAndBack) {
    Body& crate = world.CreateBody({.Type = BodyType::Kinematic,
                                    .Collider = Shape::Sphere(0.5f),
                                    .Mass = 2.0f,
                                    .Position = {0.0f, 3.0f, 0.0f}});
    Run(0.5f);
    EXPECT_FLOAT_EQ(crate.Position().y, 3.0f) << "kinematic bodies ignore gravity";
    crate.SetKinematic(false);
    Run(2.0f);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.03f);
    crate.SetKinematic(true);
    // One step covers 3.5 m, a speed of 175 m/s. The body must stop at the target and hold it for
    // the rest of the run, not carry that speed on.
    crate.MoveKinematic({0.0f, 4.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    Run(0.5f);
    EXPECT_FLOAT_EQ(crate.Position().y, 4.0f);
}

TEST_F(WorldFixture, RaycastFindsTheNearestBody) {
    Body& crate = Crate({0.0f, 0.5f, 5.0f});
    auto hit = world.Raycast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Hit, &crate);
    // The crate's near face is at z = 5 - 0.5. The ray runs level, 0.5 above the ground, so the
    // ground is never hit.
    EXPECT_NEAR(hit->Distance, 4.5f, 1e-3f);
    EXPECT_FALSE(world.Raycast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f}, 20.0f).has_value());
}

TEST_F(WorldFixture, HingeJointSwingsAboutItsAxisAndHoldsTheAnchor) {
    Body& post = world.CreateBody({.Type = BodyType::Static,
                                   .Collider = Shape::Box({0.1f, 0.1f, 0.1f}),
                                   .Position = {0.0f, 5.0f, 0.0f}});
    Body& bar = world.CreateBody(
        {.Collider = Shape::Box({0.5f, 0.05f, 0.05f}), .Mass = 1.0f, .Position = {0.6f, 5.0f, 0.0f}});
    // The hinge axis is the joint frame's X; turned to the world Z, the bar swings down in XY.
    world.CreateJoint({.Type = JointType::Hinge,
                       .A = &post,
                       .B = &bar,
                       .Position = {0.1f, 5.0f, 0.0f},
                       .Rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)),
                       .LowAngle = -180.0f,
                       .HighAngle = 180.0f});
    // The post's right face and the bar's left end meet here, so the bar's centre must stay half
    // its length, 0.5, away.
    const glm::vec3 anchor(0.1f, 5.0f, 0.0f);
    // The lowest point is tracked because the bar may be on its way up again when the loop ends.
    // Hanging straight down it would reach 4.5.
    float lowest = 5.0f;
    for (int step = 0; step < 100; ++step) {
        world.Step(0.02f);
        lowest = std::min(lowest, bar.Position().y);
        ASSERT_NEAR(glm::length(bar.Position() - anchor), 0.5f, 0.03f) << "step " << step;
        ASSERT_NEAR(bar.Position().z, 0.0f, 0.02f) << "left the plane of the swing at step " << step;
    }
    EXPECT_LT(lowest, 4.6f) << "the bar swung down";
}

TEST(Shape, RejectsBadSizesNamingTheField) {
    // Caught by hand because EXPECT_THROW checks the type only, and the message must name the
    // field.
    try {
        Shape::Capsule(0.0f, 1.0f);
        FAIL() << "a zero radius was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("capsule: radius"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Shape::Box({1.0f, -1.0f, 1.0f}), std::invalid_argument);
    // Index 7 is past the three vertices.
    const std::uint32_t bad[] = {0, 1, 7};
    const glm::vec3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    EXPECT_THROW(Shape::Mesh(vertices, bad), std::invalid_argument);
}

// Bodies and joints keep their place in the world's lists: destroyed in any order, the others
// stay listed and usable, and the guards still hold.
TEST_F(WorldFixture, DestroyingBodiesAndJointsInAnyOrderKeepsTheRestAndItsGuards) {
    std::vector<Body*> bodies;
    for (int i = 0; i < 6; ++i) bodies.push_back(&Crate({static_cast<float>(i) * 3.0f, 1.0f, 0.0f}));
    const std::size_t before = world.BodyCount();
    Joint& joint = world.CreateJoint({.A = bodies[1], .B = bodies[2], .Position = {4.5f, 1.0f, 0.0f}});
    // The refused call must leave the body intact: it is destroyed properly further down, once the
    // joint is gone.
    EXPECT_THROW(world.DestroyBody(*bodies[2]), std::logic_error) << "a jointed body goes after its joints";
    PhysicsWorld other;
    Body& stranger = other.CreateBody({.Collider = Shape::Box({0.5f, 0.5f, 0.5f})});
    EXPECT_THROW(world.DestroyBody(stranger), std::invalid_argument);
    world.DestroyJoint(joint);
    EXPECT_EQ(world.JointCount(), 0u);
    // Takes one from the middle, the first, the last, then another from the middle, which leaves
    // bodies 1 and 4.
    for (int i : {2, 0, 5, 3}) world.DestroyBody(*bodies[static_cast<std::size_t>(i)]);
    ASSERT_EQ(world.BodyCount(), before - 4);
    std::vector<const Body*> left;
    for (std::size_t i = 0; i < world.BodyCount(); ++i) left.push_back(&world.BodyAt(i));
    for (int i : {1, 4})
        EXPECT_NE(std::find(left.begin(), left.end(), bodies[static_cast<std::size_t>(i)]), left.end()) << i;
    // What is left still falls and can still be destroyed.
    Run(1.0f);
    EXPECT_LT(bodies[4]->Position().y, 1.0f);
    world.DestroyBody(*bodies[4]);
    world.DestroyBody(*bodies[1]);
    EXPECT_EQ(world.BodyCount(), before - 6);
}
