/*
 * Exercises clip sampling and skinning maths below the level of the Animator. SampleClip turns a
 * clip and a time into node transforms, written into a pose the caller has sized; ClipTime maps a
 * running clock into the clip's length. The Skeleton test carries on from a pose to model matrices
 * and then to the skin palette, an order it must keep because the palette is computed from the
 * matrices.
 */
#include "AnimTestModels.h"

#include "engine/anim/ClipSampler.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine::Anim;

namespace {

// Valid for turns about Y, where y and w are the sine and cosine of half the angle. For 90 degrees
// both are about 0.707, atan2 gives 45 and doubling gives 90. At a half turn, q and -q read as 180
// and -180, which the caller's abs makes equal.
float AngleAboutY(const glm::quat& q) { return glm::degrees(2.0f * std::atan2(q.y, q.w)); }

// A bone moving 0 -> 2 -> 2 on x over keys 0, 1, 3 and turning 0 -> 90 -> 180 about Y over
// keys 0, 1, 2 (the 180 turn checks that slerp keeps the long arc the keys ask for step by step).
AnimationClip ThreeKeys() {
    AnimationClip clip;
    clip.Name = "Three";
    clip.Duration = 3.0f;
    NodeChannel ch;
    ch.Node = 0;
    // The last key also raises y to 4, so the stretch from 1 s to 3 s has movement to measure
    // although x stands still.
    ch.Translation.Times = {0.0f, 1.0f, 3.0f};
    ch.Translation.Values = {glm::vec3(0, 0, 0), glm::vec3(2, 0, 0), glm::vec3(2, 4, 0)};
    ch.Rotation.Times = {0.0f, 1.0f, 2.0f};
    ch.Rotation.Values = {AnimTest::AroundY(0), AnimTest::AroundY(90), AnimTest::AroundY(180)};
    // Scale has no key at 1 s, and like rotation it ends at 2 s, before the clip does.
    ch.Scale.Times = {0.0f, 2.0f};
    ch.Scale.Values = {glm::vec3(1), glm::vec3(3)};
    clip.Channels.push_back(ch);
    return clip;
}

}  // namespace

TEST(ClipSampler, KeysAndBetweenKeys) {
    const AnimationClip clip = ThreeKeys();
    struct Case {
        float time;
        glm::vec3 translation;
        float angle;
        float scale;
    };
    // Each track finds its own pair of keys. At 1.5 s translation is a quarter of the way from 1
    // to 3, so y = 1; rotation is halfway from 90 to 180, so 135; scale is three quarters of the
    // way from 1 to 3, so 2.5. At 0.25 s a normalised lerp would give about 21.6 degrees instead
    // of 22.5, well outside the tolerance.
    const Case cases[] = {
        {0.0f, {0, 0, 0}, 0.0f, 1.0f},        // first key
        {1.0f, {2, 0, 0}, 90.0f, 2.0f},       // middle key
        {0.5f, {1, 0, 0}, 45.0f, 1.5f},       // lerp / slerp halfway
        {0.25f, {0.5f, 0, 0}, 22.5f, 1.25f},  // slerp keeps constant angular speed
        {1.5f, {2, 1, 0}, 135.0f, 2.5f},
        {2.5f, {2, 3, 0}, 180.0f, 3.0f},  // rotation and scale past their last key hold
        {3.0f, {2, 4, 0}, 180.0f, 3.0f},  // last key
    };
    for (const Case& c : cases) {
        std::vector<NodeTransform> pose(1);
        SampleClip(clip, c.time, pose);
        EXPECT_NEAR(pose[0].Translation.x, c.translation.x, 1e-5f) << "t=" << c.time;
        EXPECT_NEAR(pose[0].Translation.y, c.translation.y, 1e-5f) << "t=" << c.time;
        EXPECT_NEAR(std::abs(AngleAboutY(pose[0].Rotation)), c.angle, 1e-3f) << "t=" << c.time;
        EXPECT_NEAR(glm::length(pose[0].Rotation), 1.0f, 1e-5f) << "t=" << c.time;
        EXPECT_NEAR(pose[0].Scale.y, c.scale, 1e-5f) << "t=" << c.time;
    }
}

TEST(ClipSampler, RotationTakesTheShortWayBetweenOppositeSignedKeys) {
    // q and -q are the same rotation; a clip storing 80 degrees as -q must not swing round.
    AnimationClip clip;
    clip.Duration = 1.0f;
    NodeChannel ch;
    ch.Node = 0;
    ch.Rotation.Times = {0.0f, 1.0f};
    // Without a sign flip, slerp would take the long arc and stand at 140 degrees halfway instead
    // of 40.
    ch.Rotation.Values = {AnimTest::AroundY(0), -AnimTest::AroundY(80)};
    clip.Channels.push_back(ch);
    std::vector<NodeTransform> pose(1);
    SampleClip(clip, 0.5f, pose);
    const glm::quat q = pose[0].Rotation;
    // Flipping to a non-negative w keeps the measured angle between 0 and 180.
    EXPECT_NEAR(std::abs(glm::degrees(glm::angle(q.w < 0 ? -q : q))), 40.0f, 1e-3f);
}

TEST(ClipSampler, StepTracksHoldAndUntouchedNodesKeepTheirPose) {
    AnimationClip clip = ThreeKeys();
    // Stepping applies to the translation track here; at 0.9 s a lerp would give x = 1.8, while a
    // step still holds the key at 0.
    clip.Channels[0].Translation.Step = true;
    std::vector<NodeTransform> pose(2);
    // Node 1 has no channel, so sampling must leave whatever the caller put there.
    pose[1].Translation = {7, 7, 7};
    SampleClip(clip, 0.9f, pose);
    EXPECT_EQ(pose[0].Translation, glm::vec3(0, 0, 0));
    EXPECT_EQ(pose[1].Translation, glm::vec3(7, 7, 7));
}

TEST(ClipSampler, ClipTimeWrapsWhenLoopingAndClampsOtherwise) {
    AnimationClip clip;
    clip.Duration = 2.0f;
    struct Case {
        float time;
        bool loop;
        float expected;
    };
    // An exact multiple such as 4.0 wraps to 0, not to the end at 2. Negative times count back
    // from the end when looping, so -0.5 becomes 1.5, and clamp to 0 otherwise.
    const Case cases[] = {{0.5f, true, 0.5f},   {2.5f, true, 0.5f},  {4.0f, true, 0.0f},
                          {-0.5f, true, 1.5f},  {2.5f, false, 2.0f}, {-1.0f, false, 0.0f},
                          {1.25f, false, 1.25f}};
    for (const Case& c : cases)
        EXPECT_NEAR(ClipTime(clip, c.time, c.loop), c.expected, 1e-6f)
            << c.time << (c.loop ? " loop" : " once");
    AnimationClip empty;  // a single-key clip has no length: always its first key
    EXPECT_EQ(ClipTime(empty, 3.0f, true), 0.0f);
}

TEST(ClipSampler, CursorsGiveTheSameAnswerForwardBackwardAndAfterAWrap) {
    const AnimationClip clip = ThreeKeys();
    std::vector<ChannelCursor> cursors(clip.Channels.size());
    // The cursors carry over from one call to the next, so the times deliberately jump back, as
    // from 2.9 to 0.3. Sampling without cursors supplies the expected answer.
    const float times[] = {0.1f, 0.7f, 1.2f, 2.9f, 0.3f, 1.9f, 1.1f, 3.0f, 0.0f};
    for (float t : times) {
        std::vector<NodeTransform> withCursor(1), fresh(1);
        SampleClip(clip, t, withCursor, cursors);
        SampleClip(clip, t, fresh);
        EXPECT_NEAR(glm::length(withCursor[0].Translation - fresh[0].Translation), 0.0f, 1e-6f) << t;
        // The absolute dot product accepts q and -q as the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(withCursor[0].Rotation, fresh[0].Rotation)), 1.0f, 1e-6f) << t;
    }
}

TEST(Skeleton, PaletteIsIdentityAtRestAndFollowsTheBone) {
    const ModelAsset model = AnimTest::TwoBoneModel();
    const Skeleton skeleton(model);
    // Matrices are indexed by node but the palette by joint: palette[0] belongs to node 1, the
    // Bone.
    std::vector<glm::mat4> world(skeleton.NodeCount()), palette(skeleton.JointCount());
    skeleton.ComputeModelMatrices(skeleton.RestPose(), world);
    skeleton.ComputePalette(world, palette);
    ASSERT_EQ(palette.size(), 1u);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(palette[0][c][r], c == r ? 1.0f : 0.0f, 1e-6f);
    EXPECT_NEAR(world[2][3].y, 2.0f, 1e-6f);  // the tip sits on the bone

    std::vector<NodeTransform> pose = skeleton.RestPose();
    pose[1].Rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));  // bone tips over
    skeleton.ComputeModelMatrices(pose, world);
    skeleton.ComputePalette(world, palette);
    // The inverse bind takes (0, 2, 0) to (0, 1, 0) in the Bone's space, the quarter turn about Z
    // makes it (-1, 0, 0), and the Bone's own height of 1 lifts it to (-1, 1, 0).
    const glm::vec4 tipVertex = palette[0] * glm::vec4(0, 2, 0, 1);  // a bind-pose vertex at the tip
    EXPECT_NEAR(tipVertex.x, -1.0f, 1e-5f);
    EXPECT_NEAR(tipVertex.y, 1.0f, 1e-5f);
    EXPECT_NEAR(world[2][3].x, -1.0f, 1e-5f);
}
