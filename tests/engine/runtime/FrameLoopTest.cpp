// The frame loop: phase order, fixed steps inside the frame, systems added and removed while
// running, failures contained, frame budget and quitting.

#include <memory>

#include "RuntimeFixture.h"
#include "engine/base/Log.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessBackend.h"

using namespace Engine;

namespace {

// Drives a FrameLoop one frame at a time with RunFrame, or to its end with Run, and observes it
// through small lambdas registered as systems. A ScriptedBackend supplies chosen frame times and
// can report a closed window, while a HeadlessBackend gives longer runs a repeatable clock. The
// lambdas write to locals of their test, which are checked between or after frames. Time and
// Application are read as global state, which the loop updates as it runs.
class FrameLoopTest : public RuntimeTest {};

TEST_F(FrameLoopTest, OneFrameRunsThePhasesInOrderWithFixedStepsInside) {
    std::vector<std::string> log;
    // 0.04 s: two fixed steps of 0.02 s.
    FrameLoop loop(std::make_unique<ScriptedBackend>(std::vector<double>{0.04}, &log));
    // The returned lambda keeps its own copy of the name, since the parameter is gone when the
    // system runs; the log is held by reference.
    auto note = [&log](std::string what) { return [&log, what] { log.push_back(what); }; };
    // Added out of order on purpose: the phase and the order decide, not the registration.
    loop.AddSystem(Phase::Pacing, "pacing", note("Pacing"));
    loop.AddSystem(Phase::Destroy, "destroy", note("Destroy"));
    loop.AddSystem(Phase::Render, "render", note("Render"));
    loop.AddSystem(Phase::LateUpdate, "late", note("LateUpdate"));
    loop.AddSystem(Phase::Navigation, "nav", note("Navigation"));
    loop.AddSystem(Phase::Animation, "anim", note("Animation"));
    loop.AddSystem(Phase::Tweens, "tweens", note("Tweens"));
    loop.AddSystem(Phase::Routines, "routines", note("Routines"));
    loop.AddSystem(Phase::Update, "update", note("Update"));
    loop.AddSystem(Phase::FixedSteps, "physics", note("Physics"), FrameLoop::kOrderPhysics);
    loop.AddSystem(Phase::FixedSteps, "fixed", note("FixedUpdate"), FrameLoop::kOrderFixedUpdate);
    loop.AddSystem(Phase::Input, "input", note("Input"));

    EXPECT_TRUE(loop.RunFrame());
    // "pump", "present" and "pace" are written by the backend into the same log. They show that
    // presenting comes after Render but before Destroy, and that the backend's wait follows the
    // Pacing systems.
    const std::vector<std::string> expected = {
        "pump",   "Input",    "FixedUpdate", "Physics",   "FixedUpdate", "Physics",
        "Update", "Routines", "Tweens",      "Animation", "Navigation",  "LateUpdate",
        "Render", "present",  "Destroy",     "Pacing",    "pace"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(loop.SystemNames(Phase::FixedSteps), (std::vector<std::string>{"fixed", "physics"}));
}

TEST_F(FrameLoopTest, SystemsSeeTheFramesClockAndTheFixedStepsClock) {
    // 0.05 s holds two fixed steps of 0.02 s, with 0.01 s left over. The fixed clock therefore
    // reads 0.02 and 0.04, while Update sees the whole 0.05.
    FrameLoop loop(std::make_unique<ScriptedBackend>(std::vector<double>{0.05}));
    std::vector<float> fixedDeltas, fixedTimes;
    // A value no frame produces, so the check below also fails if the update system never runs.
    float updateDelta = -1.0f;
    loop.AddSystem(Phase::FixedSteps, "fixed", [&] {
        EXPECT_TRUE(Time::InFixedStep());
        fixedDeltas.push_back(Time::DeltaTime());
        fixedTimes.push_back(Time::GameTime());
    });
    loop.AddSystem(Phase::Update, "update", [&] {
        EXPECT_FALSE(Time::InFixedStep());
        updateDelta = Time::DeltaTime();
    });
    loop.RunFrame();
    EXPECT_EQ(fixedDeltas, (std::vector<float>{0.02f, 0.02f}));
    ASSERT_EQ(fixedTimes.size(), 2u);
    EXPECT_FLOAT_EQ(fixedTimes[0], 0.02f);
    EXPECT_FLOAT_EQ(fixedTimes[1], 0.04f);
    EXPECT_FLOAT_EQ(updateDelta, 0.05f);
    EXPECT_FLOAT_EQ(Time::GameTime(), 0.05f);
}

TEST_F(FrameLoopTest, AddedSystemsRunFromTheNextRunRemovedOnesAtOnceNoMore) {
    FrameLoop loop(std::make_unique<ScriptedBackend>(std::vector<double>{}));
    int selfRemoving = 0, added = 0, victim = 0;
    int selfId = 0, victimId = 0;
    // The lambda reads both ids when it runs, not when it is created, so they have their values by
    // then although they are assigned after it is built.
    selfId = loop.AddSystem(Phase::Update, "once", [&] {
        ++selfRemoving;
        loop.RemoveSystem(selfId);
        loop.RemoveSystem(victimId);  // later in this very phase
        loop.AddSystem(Phase::Update, "added", [&] { ++added; });
    });
    victimId = loop.AddSystem(Phase::Update, "victim", [&] { ++victim; });
    loop.RunFrame();
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(added, 0);   // not in the phase that was already running
    EXPECT_EQ(victim, 0);  // removed before its turn
    // In the second frame only "added" is left. Had "once" stayed, it would have registered
    // another copy on each run.
    loop.RunFrame();
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(loop.SystemNames(Phase::Update), std::vector<std::string>{"added"});
}

TEST_F(FrameLoopTest, SystemsRemovedByNameGoFromTheirPhaseOnly) {
    FrameLoop loop(std::make_unique<ScriptedBackend>(std::vector<double>{}));
    std::vector<std::string> ran;
    loop.AddSystem(Phase::Render, "first", [&] {
        ran.push_back("first");
        // The count returned covers this phase only; the system of the same name in Update stays
        // registered.
        EXPECT_EQ(loop.RemoveSystems(Phase::Render, "draw"), 2);  // both, the later one unrun
    });
    loop.AddSystem(Phase::Render, "draw", [&] { ran.push_back("draw"); });
    loop.AddSystem(Phase::Render, "draw", [&] { ran.push_back("draw again"); });
    loop.AddSystem(Phase::Update, "draw", [&] { ran.push_back("update's draw"); });
    loop.RunFrame();
    // Update comes before Render, so its "draw" is logged first although it was added last.
    EXPECT_EQ(ran, (std::vector<std::string>{"update's draw", "first"}));
    EXPECT_EQ(loop.SystemNames(Phase::Render), std::vector<std::string>{"first"});
    EXPECT_EQ(loop.RemoveSystems(Phase::Render, "draw"), 0);
}

TEST_F(FrameLoopTest, AFailingSystemIsLoggedAndTheFrameGoesOn) {
    LogCapture capture;
    FrameLoop loop(std::make_unique<ScriptedBackend>(std::vector<double>{}));
    int after = 0;
    // The exception must not leave RunFrame. The later system in the same phase and the one in
    // Render both still run, hence the count of 2, and the log gives the system's name in quotes
    // together with the exception's text.
    loop.AddSystem(Phase::Update, "broken", [] { throw std::runtime_error("boom"); });
    loop.AddSystem(Phase::Update, "fine", [&] { ++after; });
    loop.AddSystem(Phase::Render, "render", [&] { ++after; });
    EXPECT_TRUE(loop.RunFrame());
    EXPECT_EQ(after, 2);
    EXPECT_TRUE(capture.Contains("\"broken\""));
    EXPECT_TRUE(capture.Contains("boom"));
}

TEST_F(FrameLoopTest, AddSystemWithoutAFunctionIsRejected) {
    FrameLoop loop(std::make_unique<ScriptedBackend>(std::vector<double>{}));
    // The missing function is refused at registration, before any frame could try to call it.
    EXPECT_THROW(loop.AddSystem(Phase::Update, "empty", nullptr), std::invalid_argument);
}

TEST_F(FrameLoopTest, HeadlessRunEndsAtTheFrameBudgetWithAReproducibleClock) {
    FrameLoop loop(std::make_unique<HeadlessBackend>());
    int updates = 0;
    loop.AddSystem(Phase::Update, "count", [&] { ++updates; });
    // 600 frames end at 10 s, so each headless frame advances the clock by 1/60 s. Frames count
    // from 0, which makes the last one 599. Fixed time moves in steps of 0.02 s and may differ
    // from 10 s by up to one step.
    loop.SetFrameBudget(600);
    EXPECT_EQ(loop.Run(), 600);
    EXPECT_EQ(updates, 600);
    EXPECT_EQ(Time::FrameCount(), 599);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 10.0f, 1e-3f);
    EXPECT_NEAR(Time::GameTime(), 10.0f, 1e-3f);
    EXPECT_NEAR(Time::FixedTime(), 10.0f, 0.02f);
    EXPECT_TRUE(Application::IsHeadless());
    EXPECT_FALSE(loop.RunFrame());  // the budget stays spent
}

TEST_F(FrameLoopTest, QuitEndsTheRunAfterTheCurrentFrame) {
    FrameLoop loop(std::make_unique<HeadlessBackend>());
    int renders = 0;
    loop.AddSystem(Phase::Update, "quit at 3", [] {
        // Frame count 2 is the third frame, so Run reports 3 frames.
        if (Time::FrameCount() == 2) Application::Quit();
    });
    loop.AddSystem(Phase::Render, "render", [&] { ++renders; });
    EXPECT_EQ(loop.Run(), 3);
    EXPECT_EQ(renders, 3);  // the frame that asked still finishes
}

TEST_F(FrameLoopTest, AClosedWindowEndsTheRunBeforeTheFrame) {
    auto backend = std::make_unique<ScriptedBackend>(std::vector<double>{});
    // Moving the unique_ptr hands over ownership without moving the object, so this reference
    // stays valid for as long as the loop keeps its backend.
    ScriptedBackend& ref = *backend;
    FrameLoop loop(std::move(backend));
    int updates = 0;
    loop.AddSystem(Phase::Update, "count", [&] { ++updates; });
    EXPECT_TRUE(loop.RunFrame());
    ref.closeWindow = true;
    // The closed window is noticed before the Update phase: the counter stays at 1, and the
    // closing is recorded as a quit request.
    EXPECT_FALSE(loop.RunFrame());
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(FrameLoopTest, CurrentIsTheLiveLoop) {
    EXPECT_EQ(FrameLoop::Current(), nullptr);
    {
        // The inner scope destroys the loop before the last check, which expects the pointer to be
        // cleared and not left dangling.
        FrameLoop loop(std::make_unique<HeadlessBackend>());
        EXPECT_EQ(FrameLoop::Current(), &loop);
    }
    EXPECT_EQ(FrameLoop::Current(), nullptr);
}

}  // namespace
