// The unit view: one animator layer shown at a time, a death that hands the unit to a pushed
// ragdoll, and a unit that comes back from its pool animated.

#include "LevelTestSupport.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/GltfLoader.h"
#include "engine/anim/ModelNodeTree.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RagdollComponent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/level/enemy/EnemyView.h"
#include "game/level/unit/AnimationUnitView.h"
#include "game/level/unit/UnitPhysicsView.h"

#include <glm/glm.hpp>

using namespace Game::Level;
using Unit::AnimationClipType;

namespace {

// Serves two kinds of unit: one built by hand with three animator layers, for the layer test, and
// instantiated zombies with a ragdoll, which need a floor to fall on.
class AnimationUnitViewTest : public LevelTest::UnitFixture {
protected:
    // A unit of three holds: the character's two and a third on the one-handed clips.
    Unit::AnimationUnitView& ThreeLayerUnit() {
        auto model = Engine::Anim::GltfLoader::Load(
            Engine::Resources::ResolvePath("models/SurvivorRanger.glb").string());
        // Builds one layer of three states whose clips share a prefix: hold("Extra", "OneHanded")
        // uses OneHanded_Idle, OneHanded_Walk and OneHanded_Attack. Extra therefore differs from
        // the first layer by name and index only.
        auto hold = [](const std::string& name, const std::string& clips) {
            return Engine::Anim::AnimatorLayerDesc{name,
                                                   {{"Idle", clips + "_Idle"},
                                                    {"Walk", clips + "_Walk"},
                                                    {"Attack", clips + "_Attack", false, "Idle"}},
                                                   "Idle",
                                                   1.0f};
        };
        auto controller = std::make_shared<Engine::Anim::AnimatorController>(
            model, std::vector{hold("OneHanded", "OneHanded"), hold("TwoHanded", "TwoHanded"),
                               hold("Extra", "OneHanded")});
        Engine::GameObject& root = Engine::CreateModelNodeTree(*model, nullptr);
        auto& animator = root.AddComponent<Engine::AnimatorComponent>(controller);
        auto& view = root.AddComponent<Unit::AnimationUnitView>();
        view.SetParts({.Animator = &animator});
        return view;
    }

    static void Ground() {
        Engine::GameObject& ground = Engine::GameObject::Create("Ground");
        // A box 1 high centred at -0.5 has its top at y = 0, the height the zombies are placed at.
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<Engine::BoxCollider>(glm::vec3(40.0f, 1.0f, 40.0f));
    }

    // Height of the ragdoll's first body, not of the bone that follows it; the two differ until
    // the bones are written. The unit must have a ragdoll with at least one body.
    static float HipsHeight(Engine::GameObject& unit) {
        return unit.GetComponent<Engine::RagdollComponent>()->GetRigidbodies().front()->GetPosition().y;
    }
};

}  // namespace

TEST_F(AnimationUnitViewTest, OnlyTheRequestedLayerIsWeighted) {
    struct Case {
        AnimationClipType type;
        int layer;
        float weights[3];
    };
    // Each row asks for another layer than the row before, so the old layer's weight has to drop
    // to 0 as the new one goes to 1, with no time passing for a blend.
    const Case cases[] = {{AnimationClipType::Walk, 2, {0, 0, 1}},
                          {AnimationClipType::Idle, 0, {1, 0, 0}},
                          {AnimationClipType::Attack, 1, {0, 1, 0}}};
    Unit::AnimationUnitView& view = ThreeLayerUnit();
    Engine::AnimatorComponent& animator = *view.Animator();
    for (const Case& c : cases) {
        view.PlayAnimation(c.type, c.layer, 0.25f);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(animator.GetLayerWeight(i), c.weights[i])
                << "layer " << i << " after playing on " << c.layer;
        EXPECT_EQ(animator.GetAnimator().CurrentStateName(c.layer), Unit::StateName(c.type));
        // No Advance runs between playing and reading, so the state time is still the start that
        // was asked for.
        EXPECT_NEAR(animator.GetAnimator().StateTime(c.layer), 0.25f, 1e-4f) << "started where asked";
        EXPECT_EQ(view.CurrentType(), c.type);
    }
    // Walk and Idle start somewhere in the first second, Attack from its start.
    view.Attack(1);
    EXPECT_EQ(animator.GetAnimator().StateTime(1), 0.0f);
    view.Walk(2);
    EXPECT_GE(animator.GetAnimator().StateTime(2), 0.0f);
    EXPECT_LE(animator.GetAnimator().StateTime(2), 1.0f);
}

TEST_F(AnimationUnitViewTest, APushedUnitRisesLittleAndRestsWithinThreeSeconds) {
    Ground();
    Engine::GameObject& zombie =
        Engine::Instantiate("ZombieWalker", {0.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    auto& view = *zombie.GetComponent<Enemy::EnemyView>();
    const float standing = HipsHeight(zombie);
    view.Died();
    EXPECT_TRUE(view.IsDied());
    EXPECT_FALSE(view.Animator()->IsEnabled());

    const float step = Engine::Time::FixedDeltaTime();
    float highest = standing, restedAt = -1.0f;
    // Stops at the first step found at rest or after 3 s of simulated time. i starts at 1, so a
    // recorded time is above 0 and -1 still means the body never rested.
    for (int i = 1; i * step <= 3.0f && restedAt < 0.0f; ++i) {
        Engine::PhysicsSystem::Step(step);
        highest = std::max(highest, HipsHeight(zombie));
        if (zombie.GetComponent<Engine::RagdollComponent>()->IsAtRest()) restedAt = float(i) * step;
    }
    const glm::vec3 hips =
        zombie.GetComponent<Engine::RagdollComponent>()->GetRigidbodies().front()->GetPosition();
    EXPECT_LT(highest - standing, 1.5f) << "the push throws the body, it does not launch it";
    EXPECT_GT(highest - standing, 0.05f) << "the push lifts the body a little";
    ASSERT_GT(restedAt, 0.0f) << "still moving after 3 s";
    // The unit started at z = 0 with no rotation, so the hips' z is itself the distance thrown.
    EXPECT_LT(hips.z, -0.3f) << "thrown backwards, away from where it faced";
    // The measured values go into the test report. They are reached only if the body came to rest,
    // since a failed ASSERT above returns.
    RecordProperty("rise_m", std::to_string(highest - standing));
    RecordProperty("thrown_m", std::to_string(-hips.z));
    RecordProperty("rest_s", std::to_string(restedAt));
    std::printf("death push: rose %.2f m, thrown %.2f m back, at rest after %.2f s\n", highest - standing,
                -hips.z, restedAt);
}

// Units write only the bones something hangs off; a falling one's bones follow its ragdoll when
// they are read for a draw (the skinning palette), not after every step.
TEST_F(AnimationUnitViewTest, AFallenUnitsBonesFollowItsRagdollWhenItsPaletteIsRead) {
    Ground();
    Engine::GameObject& zombie =
        Engine::Instantiate("ZombieWalker", {0.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    auto& view = *zombie.GetComponent<Enemy::EnemyView>();
    Engine::RagdollComponent& ragdoll = *zombie.GetComponent<Engine::RagdollComponent>();
    // The bone's transform, while HipsHeight reads the physics body. Comparing the two tells when
    // the ragdoll's pose has been written to the bones.
    Engine::Transform& hips = ragdoll.GetRigidbodies().front()->GetTransform();
    // Poses the bones without moving time on, so that the standing height is read from a posed
    // skeleton. It has to precede Died, which disables the animator.
    view.Animator()->Advance(0.0f);
    const float standing = hips.GetPosition().y;
    view.Died();
    for (int i = 0; i < 90; ++i) Engine::PhysicsSystem::Step(Engine::Time::FixedDeltaTime());
    const float body = HipsHeight(zombie);
    // Without a real fall the next check would pass whatever the bones did, so the test stops
    // here.
    ASSERT_LT(body, standing - 0.3f) << "the body fell";
    EXPECT_NEAR(hips.GetPosition().y, standing, 0.05f) << "nothing read the bones: not written yet";

    // Reading the palette is what moves the bones. The matrix is kept by value, so the second read
    // below is compared with an independent copy.
    const glm::mat4 hipsJoint = view.Animator()->SkinPalette()[0];
    EXPECT_LT(hips.GetPosition().y, standing - 0.3f) << "the palette's read placed the bones";
    EXPECT_NEAR(hips.GetPosition().y, body, 0.3f) << "where the body lies";
    // Asked again with nothing moved since, the palette is the same.
    const glm::mat4 again = view.Animator()->SkinPalette()[0];
    EXPECT_EQ(hipsJoint, again);
}

TEST_F(AnimationUnitViewTest, AUnitBackFromItsPoolIsAnimatedWithALimpRagdoll) {
    Ground();
    Engine::GameObject& zombie =
        Engine::Instantiate("ZombieRunner", {0.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    auto& view = *zombie.GetComponent<Enemy::EnemyView>();
    view.Died();
    for (Engine::Rigidbody* body : view.PhysicsView()->RigidBodies()) EXPECT_FALSE(body->IsKinematic());
    for (Engine::Collider* collider : view.PhysicsView()->Colliders()) EXPECT_TRUE(collider->IsEnabled());
    // Lets the ragdoll move away from its starting pose, so the return is tested on a unit that
    // was really falling.
    for (int i = 0; i < 20; ++i) Engine::PhysicsSystem::Step(Engine::Time::FixedDeltaTime());

    // Switching the object off and on is the trip through the pool as this test plays it; nothing
    // else resets the unit before the checks.
    zombie.SetActive(false);
    zombie.SetActive(true);
    EXPECT_TRUE(view.Animator()->IsEnabled());
    // An empty list would let the loop over the bodies pass without checking anything.
    ASSERT_FALSE(view.PhysicsView()->RigidBodies().empty());
    for (Engine::Rigidbody* body : view.PhysicsView()->RigidBodies()) EXPECT_TRUE(body->IsKinematic());
    for (Engine::Collider* collider : view.PhysicsView()->Colliders()) EXPECT_FALSE(collider->IsEnabled());
    // IsDied is read only after a new animation was asked for; the test makes no claim about it
    // right after the unit is switched on.
    view.Walk(0);
    EXPECT_FALSE(view.IsDied());
}
