#include "AnimTestModels.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ModelNodeTree.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class AnimatorComponentTest : public ::testing::Test {
protected:
    void TearDown() override { World::Get().Reset(); }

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
