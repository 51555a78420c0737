#include "AnimTestModels.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ModelNodeTree.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class AnimatorComponentTest : public EngineFixture {
protected:
    std::shared_ptr<const Anim::ModelAsset> model =
        std::make_shared<const Anim::ModelAsset>(AnimTest::TwoBoneModel());
    std::shared_ptr<const Anim::AnimatorController> controller = std::make_shared<Anim::AnimatorController>(
        model, std::vector<Anim::AnimatorLayerDesc>{
                   {"A",
                    {{"Idle", "A_Idle"}, {"Walk", "A_Walk"}, {"Attack", "A_Attack", false, "Idle"}},
                    "Idle",
                    1.0f}});
};

}  // namespace

TEST_F(AnimatorComponentTest, ThePoseReachesTheBonesAndWhatHangsOffThem) {
    GameObject& unit = CreateModelNodeTree(*model, nullptr);
    EXPECT_EQ(unit.GetName(), "Root");
    Transform* bone = unit.GetTransform().Find("Bone");
    Transform* tip = unit.GetTransform().Find("Bone/Tip");
    ASSERT_NE(bone, nullptr);
    ASSERT_NE(tip, nullptr);
    EXPECT_NEAR(tip->GetPosition().y, 2.0f, 1e-6f) << "built at the rest pose";

    auto& animator = unit.AddComponent<AnimatorComponent>(controller);
    EXPECT_TRUE(animator.MissingBones().empty());
    animator.Play("Walk", 0, 0.5f);
    animator.Advance(0.0f);  // shows at once
    EXPECT_NEAR(bone->GetLocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(tip->GetPosition().x, 1.0f, 1e-5f);

    AnimatorComponent::UpdateAll(0.25f);
    EXPECT_NEAR(bone->GetLocalPosition().x, 1.5f, 1e-5f);

    // Switched off (a unit turning ragdoll): neither the clock nor the bones move.
    animator.SetEnabled(false);
    EXPECT_FALSE(animator.GetAnimator().IsEnabled());
    EXPECT_TRUE(AnimatorComponent::AllEnabled().empty());
    AnimatorComponent::UpdateAll(0.25f);
    animator.Advance(0.25f);
    EXPECT_NEAR(bone->GetLocalPosition().x, 1.5f, 1e-5f);

    animator.SetEnabled(true);  // re-enabled: animated again from where it stood
    AnimatorComponent::UpdateAll(0.25f);
    EXPECT_NEAR(bone->GetLocalPosition().x, 0.0f, 1e-5f) << "1.0 s wraps to the start of the clip";
}

TEST_F(AnimatorComponentTest, AClonePlaysOnWithItsOwnBones) {
    GameObject& unit = CreateModelNodeTree(*model, nullptr);
    auto& animator = unit.AddComponent<AnimatorComponent>(controller);
    animator.Play("Walk", 0, 0.25f);
    animator.Advance(0.0f);

    GameObject& copy = Instantiate(unit, nullptr);
    auto* copied = copy.GetComponent<AnimatorComponent>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetAnimator().CurrentStateName(0), "Walk");
    copied->Advance(0.25f);
    EXPECT_NEAR(copy.GetTransform().Find("Bone")->GetLocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(unit.GetTransform().Find("Bone")->GetLocalPosition().x, 0.5f, 1e-5f)
        << "the original is untouched";
    EXPECT_EQ(AnimatorComponent::AllEnabled().size(), 2u);
}

TEST_F(AnimatorComponentTest, BonesMissingFromTheTreeAreReportedNotFatal) {
    GameObject& unit = GameObject::Create("Root");  // no "Bone" child
    auto& animator = unit.AddComponent<AnimatorComponent>(controller);
    animator.Advance(0.1f);
    ASSERT_EQ(animator.MissingBones().size(), 1u);
    EXPECT_EQ(animator.MissingBones()[0], "Bone");
}

namespace {

// Something a game hangs on a bone, as a ragdoll's rigidbody does.
class BoneMarker : public Behaviour {};

}  // namespace

TEST_F(AnimatorComponentTest, CarriedModeWritesOnlyBonesThatCarrySomething) {
    enum class Hang { Child, Component };
    for (Hang hang : {Hang::Child, Hang::Component}) {
        SCOPED_TRACE(hang == Hang::Child ? "a child object under the tip" : "a component on the tip");
        GameObject& unit = CreateModelNodeTree(*model, nullptr);
        Transform* bone = unit.GetTransform().Find("Bone");
        Transform* tip = unit.GetTransform().Find("Bone/Tip");
        auto& animator = unit.AddComponent<AnimatorComponent>(controller);
        animator.SetBoneWrites(AnimatorComponent::BoneWrites::Carried);
        animator.Play("Walk", 0, 0.5f);
        animator.Advance(0.0f);
        EXPECT_NEAR(bone->GetLocalPosition().x, 0.0f, 1e-6f) << "nothing hangs off the bones: not written";
        EXPECT_NEAR(animator.GetAnimator().SkinPalette()[0][3].x, 1.0f, 1e-5f) << "the palette still follows";

        if (hang == Hang::Child)
            GameObject::Create("Gun", tip);
        else
            tip->GetGameObject().AddComponent<BoneMarker>();
        animator.RefreshBones();
        animator.Advance(0.0f);
        EXPECT_NEAR(bone->GetLocalPosition().x, 1.0f, 1e-5f)
            << "the tip carries something: its bone is written";
        EXPECT_NEAR(tip->GetPosition().x, 1.0f, 1e-5f);

        // Back in All mode every bone is written again.
        animator.SetBoneWrites(AnimatorComponent::BoneWrites::All);
        animator.Advance(0.25f);
        EXPECT_NEAR(bone->GetLocalPosition().x, 1.5f, 1e-5f);
        World::Get().Reset();
    }
}

TEST_F(AnimatorComponentTest, CarriedModeLooksAgainWhenReEnabled) {
    GameObject& unit = CreateModelNodeTree(*model, nullptr);
    Transform* bone = unit.GetTransform().Find("Bone");
    auto& animator = unit.AddComponent<AnimatorComponent>(controller);
    animator.SetBoneWrites(AnimatorComponent::BoneWrites::Carried);
    animator.Play("Walk", 0, 0.5f);
    animator.Advance(0.0f);
    EXPECT_NEAR(bone->GetLocalPosition().x, 0.0f, 1e-6f);
    // A unit back from a pool with a weapon in its hand.
    animator.SetEnabled(false);
    GameObject::Create("Weapon", bone);
    animator.SetEnabled(true);
    animator.Advance(0.0f);
    EXPECT_NEAR(bone->GetLocalPosition().x, 1.0f, 1e-5f);
}

// A program that exits with the engine still running (a fatal path calling std::exit) runs no
// destructor of the services' owner: the units stay, and nothing static trips over them.
// Shows under the address sanitizer.
TEST(AnimatorComponentTeardownTest, AUnitLeftInTheWorldAtExitIsDestroyedSafely) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Services services;
            auto model = std::make_shared<const Anim::ModelAsset>(AnimTest::TwoBoneModel());
            auto controller = std::make_shared<Anim::AnimatorController>(
                model, std::vector<Anim::AnimatorLayerDesc>{{"A", {{"Idle", "A_Idle"}}, "Idle", 1.0f}});
            GameObject& unit = CreateModelNodeTree(*model, nullptr);
            unit.AddComponent<AnimatorComponent>(controller);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AnimatorComponentTest, SwitchedOffThePaletteFollowsTheBonesWhereverTheUnitStands) {
    GameObject& unit = CreateModelNodeTree(*model, nullptr);
    auto& animator = unit.AddComponent<AnimatorComponent>(controller);
    animator.Play("Walk", 0, 0.5f);
    animator.Advance(0.0f);
    EXPECT_NEAR(animator.SkinPalette()[0][3].x, 1.0f, 1e-5f) << "running: the animator's pose";

    // A ragdoll takes over: the animator stops and something else moves the bone in the world.
    animator.SetEnabled(false);
    unit.GetTransform().SetPosition({10.0f, 0.0f, 5.0f});
    Transform* bone = unit.GetTransform().Find("Bone");
    bone->SetPosition({10.0f, 0.25f, 7.0f});  // fallen: near the ground, 2 m ahead
    const glm::mat4 palette = animator.SkinPalette()[0];
    // palette = bone's model matrix * inverse bind (bind at y = 1): the offset from the bind pose,
    // in the unit's own space whatever its place in the world.
    EXPECT_NEAR(palette[3].x, 0.0f, 1e-5f);
    EXPECT_NEAR(palette[3].y, -0.75f, 1e-5f);
    EXPECT_NEAR(palette[3].z, 2.0f, 1e-5f);

    animator.SetEnabled(true);  // animated again: the pose rules once more
    animator.Advance(0.0f);
    EXPECT_NEAR(animator.SkinPalette()[0][3].x, 1.0f, 1e-5f);
}
