/*
 * Checks that physics components and scene transforms stay in step, for single bodies and for
 * whole ragdolls. A simulated body writes its transform, while a kinematic one is placed from it;
 * a ragdoll makes that switch for a tree of bones when its unit dies and switches back when the
 * unit is enabled again. The tests build objects above a common ground, step the physics by 0.02 s
 * and compare heights and states. Ragdoll tests also need the humanoid description file, found
 * through an environment variable or the working directory.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollComponent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"

#include "engine/physics/TestHumanoid.h"
#include "engine/physics/TestUnit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace Engine;

namespace {

// With the variable unset the path is relative, assets/Ragdolls/Humanoid.json, so it depends on
// the directory the tests are run from. A variable that is set but empty still counts as set and
// gives Ragdolls/Humanoid.json.
std::filesystem::path RagdollFile() {
    const char* root = std::getenv("BRINDLEFORT_ASSETS");
    return (root ? std::filesystem::path(root) : std::filesystem::path("assets")) / "Ragdolls" /
           "Humanoid.json";
}

// The ground's top lies at y = 0, so a body at rest has its centre at half its height: 0.5 for the
// 1 m crate and for the ball of radius 0.5.
struct SceneFixture : EngineFixture {
    void SetUp() override {
        GameObject& ground = GameObject::Create("Ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>(glm::vec3(100.0f, 1.0f, 100.0f));
    }
    static void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.02f) PhysicsSystem::Step(0.02f);
    }

    // A unit: a root with the humanoid's bones as a tree of objects at their rest places.
    static GameObject& MakeUnit(const glm::vec3& position) {
        return Physics::Testing::MakeUnit(Physics::Testing::MakeHumanoidSkeleton(), position);
    }

    // What a unit view does on death: bodies simulated, colliders on, a push on the push bodies.
    static void Die(RagdollComponent& ragdoll, const glm::vec3& push) {
        // The push comes last, when the bodies are already simulated: a kinematic body follows its
        // transform and not forces. It is given once per death, not on every step.
        for (Rigidbody* body : ragdoll.GetRigidbodies()) body->SetIsKinematic(false);
        for (Collider* collider : ragdoll.GetColliders()) collider->SetEnabled(true);
        for (Rigidbody* body : ragdoll.GetPushBodies()) body->AddForce(push);
    }
};

}  // namespace

TEST_F(SceneFixture, SimulatedBodyDrivesItsTransformAndKinematicFollowsIt) {
    GameObject& crate = GameObject::Create("Crate");
    crate.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    crate.AddComponent<BoxCollider>(glm::vec3(1.0f));
    auto& body = crate.AddComponent<Rigidbody>();
    body.SetMass(5.0f);
    Run(2.0f);
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, 0.5f, 0.03f);
    EXPECT_TRUE(body.IsSleeping());

    // From here the transform leads and the body follows, even though the body had gone to sleep.
    // The tight tolerance also shows that gravity no longer acts: in 0.1 s a free body would drop
    // about 5 cm.
    body.SetIsKinematic(true);
    crate.GetTransform().SetPosition({2.0f, 4.0f, 0.0f});
    Run(0.1f);
    EXPECT_NEAR(body.GetPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body.GetPosition().y, 4.0f, 1e-4f);
}

TEST_F(SceneFixture, DisabledColliderLetsABodyFallThrough) {
    GameObject& ball = GameObject::Create("Ball");
    ball.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    auto& collider = ball.AddComponent<SphereCollider>(0.5f);
    ball.AddComponent<Rigidbody>();
    Run(1.5f);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.5f, 0.03f);
    // The ball has come to rest by now, so switching the collider off must also set a resting body
    // moving again. The limit of -1 is the underside of the ground, which the ball's centre has to
    // pass.
    collider.SetEnabled(false);
    Run(1.0f);
    EXPECT_LT(ball.GetTransform().GetPosition().y, -1.0f);
}

TEST_F(SceneFixture, RagdollFallsAsTheUnitDiesAndIsAnimatedAgainWhenReEnabled) {
    GameObject& unit = MakeUnit({0.0f, 0.0f, 0.0f});
    auto& ragdoll = unit.AddComponent<RagdollComponent>(RagdollComponent::LoadDescription(RagdollFile()));
    ASSERT_EQ(ragdoll.GetRigidbodies().size(), 11u);
    // A new ragdoll starts limp: its bodies follow the bones and its colliders are off until the
    // unit dies.
    for (Rigidbody* body : ragdoll.GetRigidbodies()) EXPECT_TRUE(body->IsKinematic());
    for (Collider* collider : ragdoll.GetColliders()) EXPECT_FALSE(collider->IsEnabled());
    Transform& hips = *unit.GetTransform().Find("Hips");
    Transform& head = *unit.GetTransform().Find("Hips/Spine/Chest/Neck/Head");

    // Animated: physics steps leave the bones alone.
    Run(0.5f);
    EXPECT_NEAR(hips.GetPosition().y, 1.0f, 1e-4f);

    // Pushed up and back with the continuous force, the unit falls and rests within 3 s.
    Die(ragdoll, glm::vec3(0.0f, 1200.0f, -1000.0f));
    EXPECT_TRUE(ragdoll.IsSimulated());
    // Negative means not yet at rest. The loop ends at the first step that finds the ragdoll
    // resting, so rest at step 80 gives 1.6 s; after 150 steps, or 3 s, the value is still -1 and
    // the assertion below fails.
    float restedAt = -1.0f;
    for (int step = 1; step <= 150 && restedAt < 0.0f; ++step) {
        PhysicsSystem::Step(0.02f);
        if (ragdoll.IsAtRest()) restedAt = static_cast<float>(step) * 0.02f;
    }
    ASSERT_GT(restedAt, 0.0f);
    EXPECT_LT(hips.GetPosition().y, 0.35f) << "the hips bone lies on the ground";
    EXPECT_LT(head.GetPosition().y, 0.4f) << "and the head too";
    EXPECT_LT(hips.GetPosition().z, -0.2f) << "thrown backwards";

    // Back from the pool: animated again, the ragdoll limp and kinematic.
    unit.SetActive(false);
    // The fall left the bone lying on the ground, so the test puts it back as an animation would,
    // while the unit is inactive. The root stands at the origin, so local height 1 is also the
    // world height checked below.
    hips.SetLocalPosition({0.0f, 1.0f, 0.0f});
    hips.SetLocalRotation(glm::quat(1, 0, 0, 0));
    unit.SetActive(true);
    EXPECT_FALSE(ragdoll.IsSimulated());
    for (Rigidbody* body : ragdoll.GetRigidbodies()) EXPECT_TRUE(body->IsKinematic());
    for (Collider* collider : ragdoll.GetColliders()) EXPECT_FALSE(collider->IsEnabled());
    Run(0.5f);
    EXPECT_NEAR(hips.GetPosition().y, 1.0f, 1e-4f) << "the bones are the animation's again";
    // The ragdoll is back under animation and must leave no body awake in the main world.
    EXPECT_EQ(Physics::PhysicsWorld::Main().AwakeBodyCount(), 0u);
}

TEST_F(SceneFixture, RagdollNamesAMissingBone) {
    GameObject& thing = GameObject::Create("Crate");
    // One bone is present, so the tree is incomplete rather than empty. The error has to name the
    // description file; an exception of another type is not caught here and fails the test.
    GameObject::Create("Hips", &thing.GetTransform());
    try {
        thing.AddComponent<RagdollComponent>(RagdollComponent::LoadDescription(RagdollFile()));
        FAIL() << "a tree without the bones was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Humanoid.json"), std::string::npos) << e.what();
    }
}

// The app may step the main world itself; the scene is kept in step all the same.
TEST_F(SceneFixture, SteppingTheMainWorldDirectlySyncsTheScene) {
    GameObject& crate = GameObject::Create("Crate");
    crate.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    crate.AddComponent<BoxCollider>(glm::vec3(1.0f));
    crate.AddComponent<Rigidbody>();
    // A hundred steps make 2 s, ample for the 1.5 m drop and for settling. PhysicsSystem::Step is
    // not called at all.
    for (int step = 0; step < 100; ++step) Physics::PhysicsWorld::Main().Step(0.02f);
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, 0.5f, 0.03f);
}

// Units of one skeleton share the ragdoll definition and its shapes; each has its own bodies.
TEST_F(SceneFixture, UnitsOfOneSkeletonShareShapesNotBodies) {
    auto description = RagdollComponent::LoadDescription(RagdollFile());
    auto& a = MakeUnit({0.0f, 0.0f, 0.0f}).AddComponent<RagdollComponent>(description);
    auto& b = MakeUnit({3.0f, 0.0f, 0.0f}).AddComponent<RagdollComponent>(description);
    ASSERT_NE(a.GetRagdoll(), nullptr);
    ASSERT_NE(b.GetRagdoll(), nullptr);
    // Addresses are compared, so equal means the very same definition and shape object, not merely
    // equal contents.
    EXPECT_EQ(&a.GetRagdoll()->Definition(), &b.GetRagdoll()->Definition());
    EXPECT_EQ(&a.GetRagdoll()->PartBody(0).Collider(), &b.GetRagdoll()->PartBody(0).Collider());
    EXPECT_NE(&a.GetRagdoll()->PartBody(0), &b.GetRagdoll()->PartBody(0));
}

// A unit cloned from a live one (a pool filled from a template) gets its own ragdoll, made from
// the part components it was copied with, not a second set of them.
TEST_F(SceneFixture, ClonedUnitHasItsOwnRagdoll) {
    GameObject& original = MakeUnit({0.0f, 0.0f, 0.0f});
    auto& ragdoll = original.AddComponent<RagdollComponent>(RagdollComponent::LoadDescription(RagdollFile()));
    GameObject& copy = Instantiate(original);
    // The copy is moved 4 m aside so that its fall cannot disturb the original, whose hips must
    // stay at height 1.
    copy.GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    auto* cloned = copy.GetComponent<RagdollComponent>();
    ASSERT_NE(cloned, nullptr);
    ASSERT_EQ(cloned->GetRigidbodies().size(), 11u);
    Transform& hips = *copy.GetTransform().Find("Hips");
    EXPECT_EQ(hips.GetGameObject().GetComponents<Rigidbody>().size(), 1u) << "parts were not made twice";
    EXPECT_NE(cloned->GetRagdoll(), ragdoll.GetRagdoll());
    // The copy's bodies must sit on the copy's own bones; bodies still tied to the original's
    // bones would move the wrong unit.
    EXPECT_NE(&cloned->GetRigidbodies()[0]->GetTransform(), &ragdoll.GetRigidbodies()[0]->GetTransform());

    Die(*cloned, glm::vec3(0.0f, 800.0f, 0.0f));
    Run(2.5f);
    EXPECT_LT(hips.GetPosition().y, 0.35f) << "the copy fell";
    EXPECT_NEAR(original.GetTransform().Find("Hips")->GetPosition().y, 1.0f, 1e-4f) << "the original did not";
}
