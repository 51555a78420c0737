// The scene components: lines in local and world space, trails over a driven clock, particle
// effects played with their children, and a camera component's projection.

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

using ComponentsTest = EngineFixture;

// The same three points are read twice with only UseWorldSpace changed, so a difference in the
// result can come from the object's transform alone; the line is then drawn open and as a loop.
TEST_F(ComponentsTest, LocalLinePointsMoveWithTheObjectWorldPointsDoNot) {
    GameObject& ring = GameObject::Create("ring");
    ring.GetTransform().SetPosition({10, 0, 5});
    ring.GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto& line = ring.AddComponent<LineRenderer>();
    line.SetPositions({{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}});
    line.StartWidth = 0.2f;
    line.EndWidth = 0.6f;

    line.UseWorldSpace = false;
    auto local = line.WorldPoints();
    ASSERT_EQ(local.size(), 3u);
    // Scale applies before position: (1, 0, 0) becomes (2, 0, 0), and adding (10, 0, 5) gives (12,
    // 0, 5).
    EXPECT_EQ(local[0].Position, glm::vec3(12, 0, 5));
    EXPECT_EQ(local[1].Position, glm::vec3(10, 0, 7));
    // The object's scale of 2 reaches the positions but not the width, which stays the mean of 0.2
    // and 0.6 instead of 0.8.
    EXPECT_FLOAT_EQ(local[1].Width, 0.4f);  // halfway along the line

    line.UseWorldSpace = true;
    auto world = line.WorldPoints();
    EXPECT_EQ(world[0].Position, glm::vec3(1, 0, 0));
    EXPECT_EQ(world[2].Position, glm::vec3(-1, 0, 0));

    std::vector<EffectVertex> open, closed;
    line.Loop = false;
    EXPECT_EQ(line.AppendGeometry(open), 2u * 6u);
    line.Loop = true;
    EXPECT_EQ(line.AppendGeometry(closed), 3u * 6u);
    // A segment's six vertices end with b1, a1, so the second to last vertex is the far end of the
    // closing segment.
    EXPECT_EQ(closed[closed.size() - 2].Position, glm::vec3(1, 0, 0)) << "the loop ends where it started";
    // Valid indices are 0 to 2; setting a point past the end throws and does not lengthen the
    // line.
    EXPECT_THROW(line.SetPosition(3, glm::vec3(0)), std::out_of_range);
}

TEST_F(ComponentsTest, TrailKeepsItsTimeWorthOfPointsAndClearsWhenEnabledAgain) {
    GameObject& bullet = GameObject::Create("bullet");
    auto& trail = bullet.AddComponent<TrailRenderer>();
    trail.SetTime(0.2f);
    trail.MinVertexDistance = 0.01f;
    // 1 unit per 0.05 s along +Z: points at t = 0, 0.05, ... 0.5.
    for (int i = 0; i <= 10; ++i) {
        bullet.GetTransform().SetPosition({0, 0, float(i)});
        // Step takes the absolute time, not the time since the last call, so the test drives the
        // clock without waiting.
        trail.Step(0.05 * i);
    }
    // Points no older than 0.2 s at t = 0.5: from 0.3 on, five of them.
    EXPECT_EQ(trail.GetPointCount(), 5u);
    std::vector<EffectVertex> out;
    EXPECT_GT(trail.AppendGeometry(out, 0.5), 0u);
    EXPECT_FLOAT_EQ(out.front().Position.z, 6.0f) << "the oldest point kept is at t = 0.3";

    trail.SetTime(0.1f);
    // Time and position repeat the last step, so no point is added; only those from t = 0.4 on
    // remain, which are 0.4, 0.45 and 0.5.
    trail.Step(0.5);
    EXPECT_EQ(trail.GetPointCount(), 3u) << "a shorter time drops the older points";

    bullet.SetActive(false);
    // The move happens while the object is inactive and no Step follows, so the empty trail below
    // is the work of enabling alone.
    bullet.GetTransform().SetPosition({50, 0, 0});
    bullet.SetActive(true);
    EXPECT_EQ(trail.GetPointCount(), 0u) << "no streak from where the body was before";
    trail.Clear();
    EXPECT_EQ(trail.GetPointCount(), 0u);
}

TEST_F(ComponentsTest, PlayingAnEffectPlaysItsChildrenAndBurstsEndOnTheirOwn) {
    GameObject& flash = GameObject::Create("muzzle flash");
    ParticleSettings burst;
    burst.Duration = 0.1f;
    burst.Bursts = {{0.0f, 12}};
    burst.Lifetime = {0.2f, 0.2f};
    auto& parent = flash.AddComponent<ParticleSystem>(burst);
    GameObject& sparks = GameObject::Create("sparks", &flash.GetTransform());
    ParticleSettings emitter = burst;
    // The child keeps the parent's duration and lifetime but emits by rate only, so its count
    // grows with the simulated time.
    emitter.Bursts.clear();
    emitter.RateOverTime = 100.0f;
    auto& child = sparks.AddComponent<ParticleSystem>(emitter);

    EXPECT_FALSE(parent.IsPlaying());
    parent.Play();
    EXPECT_TRUE(child.IsPlaying()) << "children play with their parent";
    parent.Simulate(0.05f);
    // Play reaches the children but Simulate does not: if the parent's call had also advanced the
    // child, it would hold 10 particles here and not 5.
    child.Simulate(0.05f);
    EXPECT_EQ(parent.GetParticleCount(), 12u);
    EXPECT_EQ(child.GetParticleCount(), 5u);  // 100 per second over 0.05 s
    // At 0.11 s the 0.1 s duration is over, while the burst's particles still have 0.09 s of their
    // 0.2 s to live.
    parent.Simulate(0.06f);
    EXPECT_FALSE(parent.IsPlaying()) << "a burst of 0.1 s stops emitting by itself";
    EXPECT_TRUE(parent.IsAlive()) << "its particles live on";
    parent.Simulate(0.2f);
    EXPECT_EQ(parent.GetParticleCount(), 0u);
    EXPECT_FALSE(parent.IsAlive());

    std::vector<EffectVertex> out;
    child.Simulate(0.01f);
    EXPECT_EQ(child.AppendGeometry(out), child.GetParticleCount() * 6u);
    // The child is only 0.06 s into its 0.1 s and still emitting, so it stops because of this
    // call, even though the parent had already finished.
    parent.Stop();
    EXPECT_FALSE(child.IsPlaying());
}

TEST_F(ComponentsTest, CameraComponentProjectsThroughItsTransform) {
    Screen::SetSize(640, 360);
    GameObject& rig = GameObject::Create("camera");
    auto& camera = rig.AddComponent<Camera>();
    rig.GetTransform().SetPosition({0, 10, -10});
    // From 10 up and 10 back, a pitch of 45 degrees aims exactly at the origin, which therefore
    // lands on the centre of the 640 x 360 screen at a depth of sqrt(200) = 14.142 units.
    rig.GetTransform().SetEulerAngles({45, 0, 0});
    EXPECT_EQ(Camera::Main(), &camera);
    EXPECT_EQ(camera.PixelWidth(), 640);
    glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 320.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 180.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 14.142136f, 1e-3f);
    glm::vec3 right = camera.WorldToScreenPoint({1, 0, 0});
    EXPECT_GT(right.x, 320.0f) << "+X is to the right on screen";

    camera.SetOrthographic(true);
    // The size is half the view's height: 180 units above and below the centre fill 360 pixels.
    camera.SetOrthographicSize(180.0f);  // a world unit per pixel
    rig.GetTransform().SetEulerAngles({0, 0, 0});
    rig.GetTransform().SetPosition({0, 0, -10});
    glm::vec3 p = camera.WorldToScreenPoint({30, -20, 0});
    EXPECT_NEAR(p.x, 350.0f, 1e-3f);
    // Screen y grows upwards, so 20 units below the centre is 180 - 20 = 160.
    EXPECT_NEAR(p.y, 160.0f, 1e-3f);
    rig.SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
