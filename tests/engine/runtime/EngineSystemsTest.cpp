// The engine's services wired into the loop (app/EngineSystems): one real frame of a behaviour
// runs fixed steps, update, routines, tweens, late update, render and destruction in that order.

#include <memory>
#include <string>
#include <vector>

#include "RuntimeFixture.h"
#include "app/EngineSystems.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// Collects callback names in this shared log while a FrameLoop with EngineSystems attached runs
// frames, then compares the log with an expected sequence. A Recorder starts a tween and a routine
// in frame 0 and destroys its object in frame 1, which is the frame compared. The second test runs
// no frame and reads only the names of the registered systems.
std::vector<std::string> g_log;

class Recorder : public Behaviour {
protected:
    void FixedUpdate() override { g_log.push_back("FixedUpdate"); }
    void Update() override {
        g_log.push_back("Update");
        // Started in frame 0 so that both are under way in frame 1.
        if (Time::FrameCount() == 0) {
            To([this] { return _value; },
               [this](float v) {
                   _value = v;
                   g_log.push_back("Tween");
               },
               1.0f, 10.0f);
            StartRoutine(Steps());
        }
        // The object survives the rest of the frame: its routine, tween and LateUpdate still run,
        // and OnDestroy comes after Render.
        if (Time::FrameCount() == 1) Destroy(GetGameObject());
    }
    void LateUpdate() override { g_log.push_back("LateUpdate"); }
    void OnDestroy() override { g_log.push_back("OnDestroy"); }

private:
    Routine Steps() {
        for (;;) {
            // Waiting before logging puts the first entry one frame after the start.
            co_await NextFrame();
            g_log.push_back("Routine");
        }
    }
    float _value = 0.0f;
};

class EngineSystemsTest : public EngineFixture {
protected:
    // The log is global, so entries from an earlier test would otherwise remain in it.
    void SetUp() override { g_log.clear(); }
};

TEST_F(EngineSystemsTest, ABehavioursFrameFollowsTheDocumentedOrder) {
    FrameLoop loop(std::make_unique<ScriptedBackend>(std::vector<double>{0.04}));  // two fixed steps
    EngineSystems systems(loop);
    loop.AddSystem(Phase::Render, "render", [] { g_log.push_back("Render"); });
    GameObject::Create("Recorder").AddComponent<Recorder>();

    loop.RunFrame();
    // Frame 0 only sets things up; its entries are dropped so that the log holds frame 1 alone.
    g_log.clear();
    loop.RunFrame();
    const std::vector<std::string> expected = {"FixedUpdate", "FixedUpdate", "Update", "Routine",
                                               "Tween",       "LateUpdate",  "Render", "OnDestroy"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(EngineSystemsTest, BehavioursStepBeforePhysicsInEachFixedStep) {
    FrameLoop loop(std::make_unique<ScriptedBackend>(std::vector<double>{}));
    EngineSystems systems(loop);
    std::vector<std::string> fixed = loop.SystemNames(Phase::FixedSteps);
    ASSERT_FALSE(fixed.empty());
    EXPECT_EQ(fixed.front(), "behaviours.FixedUpdate");
    // Physics may be absent from this phase, but when behaviours are not alone there it has to
    // come last.
    if (fixed.size() > 1) {
        EXPECT_EQ(fixed.back(), "physics.Step");
    }
    EXPECT_EQ(loop.SystemNames(Phase::Tweens), std::vector<std::string>{"tweens"});
    EXPECT_EQ(loop.SystemNames(Phase::Destroy), std::vector<std::string>{"scene.FlushDestroyed"});
}

}  // namespace
