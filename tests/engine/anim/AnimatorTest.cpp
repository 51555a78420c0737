/*
 * Drives the Animator by hand on the two-bone model, with no scene or component around it. A test
 * builds an Animator on a shared controller, picks states with Play, moves the clock with Update
 * and reads the pose back, mostly as the Bone's x position. Since Play does not evaluate,
 * Update(0) is the usual way to see a new state or weight without moving time. The last tests turn
 * to bad input, matching the text of the errors from Play, the controller's constructor and
 * ParseLayers.
 */
#include "AnimTestModels.h"

#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine::Anim;

namespace {

// Three layers like a unit with three weapon holds; the Bone's x tells which layer shows:
// layer A's Walk slides 0 -> 2, its Attack sits at 10, B's Walk at 4, C's Walk at 8.
class AnimatorTest : public ::testing::Test {
protected:
    std::shared_ptr<const ModelAsset> model = std::make_shared<const ModelAsset>(AnimTest::TwoBoneModel());
    // Attack is the one-shot here: its third field turns looping off and the fourth names the
    // state that follows. B and C name no default state and begin in the one state they have,
    // which is why B can show its Walk below without a Play.
    std::shared_ptr<const AnimatorController> controller = std::make_shared<AnimatorController>(
        model, std::vector<AnimatorLayerDesc>{
                   {"A",
                    {{"Idle", "A_Idle"}, {"Walk", "A_Walk"}, {"Attack", "A_Attack", false, "Idle"}},
                    "Idle",
                    1.0f},
                   {"B", {{"Walk", "B_Walk"}}, "", 0.0f},
                   {"C", {{"Walk", "C_Walk"}}, "", 0.0f}});

    // Index 1 is the Bone in TwoBoneModel, and LocalPose is relative to the parent, here a root at
    // the origin.
    static float BoneX(const Animator& a) { return a.LocalPose()[1].Translation.x; }

    // What the unit view does to show one layer: that layer's weight 1, the others 0.
    static void ShowOnly(Animator& a, int layer) {
        for (int i = 0; i < a.LayerCount(); ++i) a.SetLayerWeight(i, i == layer ? 1.0f : 0.0f);
    }
};

}  // namespace

TEST_F(AnimatorTest, OnlyTheWeightedLayerShows) {
    Animator a(controller);
    ASSERT_EQ(a.LayerCount(), 3);
    EXPECT_EQ(a.GetLayerWeight(0), 1.0f);
    EXPECT_EQ(a.GetLayerWeight(1), 0.0f);

    ShowOnly(a, 2);
    a.Play("Walk", 2, 0.0f);
    a.Update(0.0f);
    EXPECT_EQ(a.GetLayerWeight(0), 0.0f);
    EXPECT_EQ(a.GetLayerWeight(1), 0.0f);
    EXPECT_EQ(a.GetLayerWeight(2), 1.0f);
    EXPECT_NEAR(BoneX(a), 8.0f, 1e-6f);

    ShowOnly(a, 1);
    // New weights show at the next Update, even one of zero seconds.
    a.Update(0.0f);
    EXPECT_NEAR(BoneX(a), 4.0f, 1e-6f);

    // No layer has index -1, so ShowOnly sets each weight to 0.
    ShowOnly(a, -1);  // nothing weighted: the rest pose
    a.Update(0.0f);
    EXPECT_NEAR(BoneX(a), 0.0f, 1e-6f);
    // The height is what proves the rest pose. Idle also has x = 0, but the clips key y at 0,
    // while the Bone rests at y = 1.
    EXPECT_NEAR(a.LocalPose()[1].Translation.y, 1.0f, 1e-6f);
}

TEST_F(AnimatorTest, AHigherLayerOverridesByItsWeight) {
    Animator a(controller);
    a.Play("Attack", 0, 0.0f);  // x = 10 on layer A
    a.SetLayerWeight(0, 1.0f);
    a.SetLayerWeight(1, 0.25f);  // B's Walk at x = 4
    a.Update(0.0f);
    // Layer A gives 10 and B pulls a quarter of the way towards 4, which makes 8.5.
    EXPECT_NEAR(BoneX(a), 10.0f + (4.0f - 10.0f) * 0.25f, 1e-5f);
    // The getter returns the clamped value at once, with no Update between.
    a.SetLayerWeight(1, 7.0f);  // weights are clamped to 1
    EXPECT_EQ(a.GetLayerWeight(1), 1.0f);
}

TEST_F(AnimatorTest, PlayStartsAtTheGivenSecondsAndUpdateZeroAppliesAtOnce) {
    Animator a(controller);
    a.Play("Walk", 0, 0.5f);
    EXPECT_NEAR(BoneX(a), 0.0f, 1e-6f);  // Play alone does not evaluate
    a.Update(0.0f);
    EXPECT_NEAR(BoneX(a), 1.0f, 1e-5f);
    // Walk turns 90 degrees over its one second, so half a second gives 45.
    EXPECT_NEAR(glm::degrees(glm::angle(a.LocalPose()[1].Rotation)), 45.0f, 1e-3f);
    a.Update(0.25f);
    EXPECT_NEAR(BoneX(a), 1.5f, 1e-5f);
    a.Update(0.5f);  // a looping state wraps: 1.25 s into a 1 s clip is 0.25 s
    EXPECT_NEAR(a.StateTime(0), 0.25f, 1e-5f);
    EXPECT_NEAR(BoneX(a), 0.5f, 1e-5f);
    // Node 2 is the Tip. Its offset from the Bone lies along y, which a turn about Y leaves in
    // place, so its x equals the Bone's.
    EXPECT_NEAR(a.ModelMatrices()[2][3].x, 0.5f, 1e-5f) << "children follow in the same update";

    // 3.75 s wraps to 0.75 s, and the slide covers 2 units a second, hence 1.5.
    a.Play("Walk", 0, 3.75f);  // a start past the end of a loop wraps too
    a.Update(0.0f);
    EXPECT_NEAR(BoneX(a), 1.5f, 1e-5f);
}

TEST_F(AnimatorTest, AOneShotReturnsToItsStateCarryingTheTimeOver) {
    Animator a(controller);
    a.Play("Attack", 0, 0.0f);
    a.Update(0.0f);
    EXPECT_EQ(a.CurrentStateName(0), "Attack");
    a.Update(0.4f);
    EXPECT_EQ(a.CurrentStateName(0), "Attack");
    EXPECT_NEAR(BoneX(a), 10.0f, 1e-6f);
    // A wrong carry-over would show in StateTime, since Idle holds x = 0 at any time.
    a.Update(0.3f);  // 0.7 s into a 0.5 s one-shot: 0.2 s into Idle
    EXPECT_EQ(a.CurrentStateName(0), "Idle");
    EXPECT_NEAR(a.StateTime(0), 0.2f, 1e-5f);
    EXPECT_NEAR(BoneX(a), 0.0f, 1e-6f);
}

TEST_F(AnimatorTest, AStatesSpeedScalesItsClockAndTheTimeCarriedOver) {
    // Walk at twice its authored rate; a one-shot at half rate hands its overrun to Walk.
    AnimatorStateDesc walk{"Walk", "A_Walk", true, "", 2.0f};
    AnimatorStateDesc attack{"Attack", "A_Attack", false, "Walk", 0.5f};
    Animator a(std::make_shared<AnimatorController>(
        model, std::vector<AnimatorLayerDesc>{{"A", {walk, attack}, "Walk", 1.0f}}));
    // At speed 2 a quarter second of real time is 0.5 s of clip time; StateTime reports clip time.
    a.Update(0.25f);
    EXPECT_NEAR(a.StateTime(0), 0.5f, 1e-5f);
    EXPECT_NEAR(BoneX(a), 1.0f, 1e-5f) << "half way through the slide after a quarter second";
    a.Play("Attack", 0, 0.0f);
    // The overrun passes on as real time and is then scaled by the next state's speed: 1.2 s less
    // 1 s leaves 0.2 s, and Walk at speed 2 turns that into 0.4 s.
    a.Update(1.2f);  // the 0.5 s clip lasts 1 s at half rate: 0.2 s over, 0.4 s into Walk
    EXPECT_EQ(a.CurrentStateName(0), "Walk");
    EXPECT_NEAR(a.StateTime(0), 0.4f, 1e-5f);

    // A speed of 0 is refused while the controller is being built, before an Animator can use it.
    EXPECT_THROW(AnimatorController(model, {{"A", {{"Walk", "A_Walk", true, "", 0.0f}}, "", 1.0f}}),
                 std::invalid_argument);
}

TEST_F(AnimatorTest, AOneShotWithoutNextHoldsItsLastFrame) {
    auto hold = std::make_shared<AnimatorController>(
        model, std::vector<AnimatorLayerDesc>{{"A", {{"Walk", "A_Walk", false, ""}}, "", 1.0f}});
    Animator a(hold);
    // Five seconds would wrap to 0 and give x = 0 in a looping state, so x = 2 shows that the time
    // was clamped to the clip's end.
    a.Update(5.0f);
    EXPECT_EQ(a.CurrentStateName(0), "Walk");
    EXPECT_NEAR(BoneX(a), 2.0f, 1e-5f);
}

TEST_F(AnimatorTest, ADisabledAnimatorKeepsItsPose) {
    Animator a(controller);
    a.Play("Walk", 0, 0.5f);
    a.Update(0.0f);
    a.SetEnabled(false);
    // Play still changes the state while disabled; the pose alone is frozen. Once enabled again,
    // Update(0) shows Attack at x = 10. Attack stays at 10 throughout, so this tells which state
    // plays, not how far its clock has run.
    a.Play("Attack", 0, 0.0f);
    a.Update(0.1f);
    EXPECT_NEAR(BoneX(a), 1.0f, 1e-5f);
    a.SetEnabled(true);
    a.Update(0.0f);
    EXPECT_NEAR(BoneX(a), 10.0f, 1e-5f);
}

TEST_F(AnimatorTest, StatesAreFoundByNameHash) {
    Animator a(controller);
    // The hash overload must reach the same state as the name: 0.25 s into Walk is x = 0.5.
    a.Play(AnimatorController::StateHash("Walk"), 0, 0.25f);
    a.Update(0.0f);
    EXPECT_EQ(a.CurrentStateName(0), "Walk");
    EXPECT_NEAR(BoneX(a), 0.5f, 1e-5f);
    EXPECT_NE(AnimatorController::StateHash("Walk"), AnimatorController::StateHash("Idle"));
}

TEST_F(AnimatorTest, MistakesNameTheStateLayerAndModel) {
    Animator a(controller);
    try {
        a.Play("Died", 1, 0.0f);
        FAIL() << "no throw";
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("\"Died\""), std::string::npos) << what;
        EXPECT_NE(what.find("layer 1"), std::string::npos) << what;
        EXPECT_NE(what.find("test://two-bone"), std::string::npos) << what;
    }
    // A layer index outside the range raises out_of_range, whereas an unknown state name raises
    // invalid_argument.
    EXPECT_THROW(a.Play("Walk", 3, 0.0f), std::out_of_range);
    EXPECT_THROW(a.SetLayerWeight(-1, 1.0f), std::out_of_range);

    struct Case {
        std::vector<AnimatorLayerDesc> layers;
        const char* mentions;
    };
    // In order: an unknown clip, an unknown follow-up state, a repeated state name, a layer with
    // no states and an unknown default. Each message must name the culprit and the model's path.
    const Case cases[] = {
        {{{"A", {{"Walk", "NoSuchClip"}}, "", 1.0f}}, "NoSuchClip"},
        {{{"A", {{"Attack", "A_Attack", false, "Gone"}}, "", 1.0f}}, "Gone"},
        {{{"A", {{"Walk", "A_Walk"}, {"Walk", "A_Idle"}}, "", 1.0f}}, "twice"},
        {{{"Empty", {}, "", 1.0f}}, "Empty"},
        {{{"A", {{"Walk", "A_Walk"}}, "Run", 1.0f}}, "Run"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController bad(model, c.layers);
            // ADD_FAILURE records the miss and lets the loop go on to the remaining cases.
            ADD_FAILURE() << "no throw for " << c.mentions;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("test://two-bone"), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnimatorTest, LayersReadFromTemplateData) {
    // A bare string is a state whose clip is the prefix plus its name, so "Idle" becomes "A_Idle";
    // an object can set its own options or, as in B, name the clip outright. B leaves out Weight
    // and is expected to get 0.
    const auto layers = AnimatorController::ParseLayers(Engine::Json::Value::parse(R"([
        {"Name": "A", "Weight": 1, "ClipPrefix": "A_", "Default": "Idle",
         "States": ["Idle", "Walk", {"Name": "Attack", "Loop": false, "Next": "Idle"}]},
        {"Name": "B", "States": [{"Name": "Walk", "Clip": "B_Walk"}]}])"),
                                                        "Unit.json");
    Animator a(std::make_shared<AnimatorController>(model, layers));
    EXPECT_EQ(a.LayerCount(), 2);
    EXPECT_EQ(a.GetLayerWeight(0), 1.0f);
    EXPECT_EQ(a.GetLayerWeight(1), 0.0f);
    a.Play("Attack", 0, 0.0f);
    a.Update(0.6f);
    EXPECT_EQ(a.CurrentStateName(0), "Idle") << "Attack was read as a one-shot returning to Idle";

    struct Case {
        const char* json;
        const char* mentions;
    };
    // The texts are matched as substrings, and their paths count from 0, so States/1 is the second
    // state. A weight of 2 is an error in data, although SetLayerWeight clamps such a value.
    const Case cases[] = {
        {R"({})", "Unit.json: /Layers: must be a non-empty array"},
        {R"([{"States": ["Idle"]}])", "/Layers/0: \"Name\" is missing"},
        {R"([{"Name": "A", "States": []}])", "/Layers/0/States: must be a non-empty array"},
        {R"([{"Name": "A", "Weight": 2, "States": ["Idle"]}])",
         "/Layers/0/Weight: must be a number from 0 to 1"},
        {R"([{"Name": "A", "States": ["Idle", {"Name": "Attack", "Next": 3}]}])",
         "/Layers/0/States/1/Next: must be a string"},
        {R"([{"Name": "A", "States": [{"Name": "Walk", "Speed": -1}]}])",
         "/Layers/0/States/0/Speed: must be a number above 0"},
        {R"([{"Name": "A", "States": [{"Name": "Attack", "Loop": "no"}]}])",
         "/Layers/0/States/0/Loop: must be true or false"},
        {R"([{"Name": "A", "States": [7]}])", "/Layers/0/States/0: must be a state name or an object"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::ParseLayers(Engine::Json::Value::parse(c.json), "Unit.json");
            ADD_FAILURE() << "no throw for " << c.json;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}
