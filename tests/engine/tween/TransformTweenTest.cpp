// Tweens of scene objects: world and local height, scale, the camera shake, kill by transform,
// and a transform destroyed mid-tween.

#include "SceneTweenFixture.h"

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

using namespace Engine;

namespace {

using TransformTweenTest = SceneTweenFixture;

// Both children start at local height 3 under a parent at height 2, so at world height 5. The
// world tween to 0 must end at local -2, and the local tween to 0 at world height 2.
TEST_F(TransformTweenTest, MoveYIsWorldHeightAndLocalMoveYIsLocalHeight) {
    GameObject& parent = GameObject::Create("Parent");
    parent.GetTransform().SetPosition({0, 2, 0});
    GameObject& model = GameObject::Create("Model", &parent.GetTransform());
    model.GetTransform().SetLocalPosition({1, 3, 4});
    GameObject& icon = GameObject::Create("Icon", &parent.GetTransform());
    icon.GetTransform().SetLocalPosition({0, 3, 0});

    int landed = 0;
    DOMoveY(model.GetTransform(), 0.0f, 1.0f).SetEase(Ease::OutBounce).OnComplete([&] { ++landed; });
    DOLocalMoveY(icon.GetTransform(), 0.0f, 1.0f);
    Advance(0.5f, 5);
    // Writes x between frames but keeps the tween's y. A tween that wrote back the whole position
    // it read at its start would return x to 1.
    model.GetTransform().SetLocalPosition(
        {7, model.GetTransform().GetLocalPosition().y, 4});  // x moved by others
    // OutBounce at half time is 0.765625, so the height here is 5 - 5 * 0.765625, about 1.17.
    EXPECT_NEAR(model.GetTransform().GetPosition().y, 5.0f - 5.0f * EvaluateEase(Ease::OutBounce, 0.5f),
                1e-4f);
    Advance(0.5f, 5);
    EXPECT_EQ(landed, 1);
    EXPECT_NEAR(model.GetTransform().GetPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(model.GetTransform().GetLocalPosition().y, -2.0f, 1e-5f);
    EXPECT_NEAR(model.GetTransform().GetLocalPosition().x, 7.0f, 1e-5f);  // only y was tweened
    EXPECT_NEAR(icon.GetTransform().GetLocalPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(icon.GetTransform().GetPosition().y, 2.0f, 1e-5f);
}

TEST_F(TransformTweenTest, ScaleAndMoveReachTheirEnds) {
    Transform& t = GameObject::Create("Button").GetTransform();
    DOScale(t, 2.0f, 1.0f).SetEase(Ease::OutBack);
    DOMove(t, {3, 0, -3}, 1.0f);
    Advance(0.5f, 1);
    // Scale runs from 1 to 2, so the eased value of about 1.088 gives about 2.088.
    EXPECT_NEAR(t.GetLocalScale().x, 1.0f + EvaluateEase(Ease::OutBack, 0.5f), 1e-5f);  // past 2
    EXPECT_GT(t.GetLocalScale().x, 2.0f);
    Advance(0.5f, 1);
    // Compared exactly: the last step must land on the end value itself, with no rounding left
    // over from the curve.
    EXPECT_EQ(t.GetLocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(t.GetPosition(), glm::vec3(3, 0, -3));
}

TEST_F(TransformTweenTest, KillByTransformStopsItsTweensOnly) {
    Transform& a = GameObject::Create("A").GetTransform();
    Transform& b = GameObject::Create("B").GetTransform();
    int completions = 0;
    DOScale(a, 0.5f, 1.0f).OnComplete([&] { ++completions; });
    DOLocalMoveY(a, 1.0f, 1.0f);
    DOScale(b, 0.5f, 1.0f);
    Advance(0.5f, 1);
    // Finds both tweens of a although neither called SetTarget: the transform shortcuts register
    // the transform as the target themselves.
    EXPECT_EQ(Kill(&a), 2);
    glm::vec3 held = a.GetLocalScale();
    // One frame longer than the half second b has left, so b finishes while a must hold still.
    Advance(1.0f, 1);
    EXPECT_EQ(a.GetLocalScale(), held);
    EXPECT_NEAR(a.GetLocalPosition().y, 0.5f, 1e-5f);
    EXPECT_EQ(b.GetLocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(completions, 0);
}

// Destruction ends the tween but is no completion, so its callback must stay silent, while the
// handle can still be asked whether it is active.
TEST_F(TransformTweenTest, ATransformDestroyedMidTweenEndsItQuietly) {
    GameObject& enemy = GameObject::Create("Enemy");
    enemy.GetTransform().SetPosition({0, 5, 0});
    int completions = 0;
    Tween drop = DOMoveY(enemy.GetTransform(), 0.0f, 1.0f).OnComplete([&] { ++completions; });
    Advance(0.25f, 1);
    Destroy(enemy);
    // Destroy only queues the object; the flush removes it, so the tween outlives its transform
    // from here on.
    World::Get().FlushDestroyed();
    Advance(1.0f, 2);  // must not touch the freed transform
    EXPECT_FALSE(drop.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(ActiveTweenCount(), 0);
}

TEST_F(TransformTweenTest, CameraShakeMovesTheLocalPositionAndComesBack) {
    // A fixed seed makes the shake the same in every run, so the check that the camera has moved
    // cannot fail by chance.
    Random::Seed(3);
    GameObject& rig = GameObject::Create("Rig");
    GameObject& camera = GameObject::Create("Camera", &rig.GetTransform());
    camera.GetTransform().SetLocalPosition({0, 10, -8});
    bool shaking = true;
    DOShakePosition(camera.GetTransform(), 0.5f, glm::vec3(0.4f), 12, 90.0f, true, ShakeRandomness::Full)
        .OnComplete([&] { shaking = false; });
    Advance(0.1f, 6);
    EXPECT_NE(camera.GetTransform().GetLocalPosition(), glm::vec3(0, 10, -8));
    // The shake must work in local space: the rig's move changes the camera's world position, yet
    // the camera still has to come back to exactly (0, 10, -8) under its parent.
    rig.GetTransform().SetPosition({5, 0, 0});  // the rig follows freely while the camera shakes
    // Both calls use frames of 1/60 s, and together they cover the shake's 0.5 s.
    Advance(0.4f, 24);
    EXPECT_FALSE(shaking);
    EXPECT_EQ(camera.GetTransform().GetLocalPosition(), glm::vec3(0, 10, -8));
    EXPECT_EQ(ActiveTweenCount(&camera.GetTransform()), 0);
}

}  // namespace
