/*
 * Pins down when the code of a coroutine runs: StartRoutine runs it at once up to its first
 * suspension, and World::RunRoutines resumes it from there. The routines of Runner append words to
 * its steps vector, so a test reads the order of execution from that vector and the number of live
 * routines from GetRoutineCount. The tests call RunRoutines directly, so no other frame phase
 * takes part.
 */
#include "SceneTestSupport.h"

#include "engine/base/Log.h"

using namespace Engine;

namespace {

class RoutineTest : public SceneTest::WorldFixture {};

class Runner : public Behaviour {
public:
    // Shared by all routines of one runner, so a test that starts two sees their entries mixed.
    std::vector<std::string> steps;
    bool ready = false;

    Routine Counting() {
        steps.push_back("begin");
        co_await NextFrame();
        steps.push_back("frame 1");
        co_await NextFrame();
        steps.push_back("end");
    }
    Routine Waiting() {
        steps.push_back("waiting");
        co_await WaitUntil([this] { return ready; });
        steps.push_back("ready");
    }
    Routine Inner() {
        steps.push_back("inner begin");
        co_await NextFrame();
        steps.push_back("inner end");
    }
    Routine Outer() {
        // Suspending inside Inner suspends this routine too; it goes on in the same phase in which
        // Inner ends.
        co_await Inner();
        steps.push_back("outer after inner");
    }
    Routine Failing() {
        // The wait moves the throw out of StartRoutine and into RunRoutines.
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
};

}  // namespace

TEST_F(RoutineTest, OneStepPerFrame) {
    auto& runner = GameObject::Create("R").AddComponent<Runner>();
    runner.StartRoutine(runner.Counting());
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"begin"}));  // first step at once
    World::Get().RunRoutines();
    EXPECT_EQ(runner.steps.size(), 2u);
    World::Get().RunRoutines();
    EXPECT_EQ(runner.steps.back(), "end");
    // The last resume runs to the end of the body, and the routine leaves the count in that same
    // phase.
    EXPECT_EQ(World::Get().GetRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstPhaseThePredicateHolds) {
    auto& runner = GameObject::Create("R").AddComponent<Runner>();
    runner.StartRoutine(runner.Waiting());
    for (int i = 0; i < 3; ++i) World::Get().RunRoutines();
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"waiting"}));
    runner.ready = true;
    World::Get().RunRoutines();
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"waiting", "ready"}));

    // Already true: no wait at all.
    runner.steps.clear();
    runner.StartRoutine(runner.Waiting());
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"waiting", "ready"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndFirst) {
    auto& runner = GameObject::Create("R").AddComponent<Runner>();
    runner.StartRoutine(runner.Outer());
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"inner begin"}));
    World::Get().RunRoutines();
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"inner begin", "inner end", "outer after inner"}));
}

TEST_F(RoutineTest, DeactivationAndStopEndRoutinesButDisablingDoesNot) {
    GameObject& object = GameObject::Create("R");
    auto& runner = object.AddComponent<Runner>();
    // ready stays false in this test, so a Waiting routine leaves the count only when it is ended
    // from outside.
    runner.StartRoutine(runner.Waiting());
    runner.SetEnabled(false);
    EXPECT_EQ(World::Get().GetRoutineCount(), 1u);
    runner.SetEnabled(true);
    object.SetActive(false);
    EXPECT_EQ(World::Get().GetRoutineCount(), 0u);
    EXPECT_THROW(runner.StartRoutine(runner.Waiting()), std::logic_error);

    object.SetActive(true);
    const RoutineId first = runner.StartRoutine(runner.Waiting());
    runner.StartRoutine(runner.Counting());
    runner.StopRoutine(first);
    EXPECT_EQ(World::Get().GetRoutineCount(), 1u);
    runner.StopAllRoutines();
    EXPECT_EQ(World::Get().GetRoutineCount(), 0u);

    runner.StartRoutine(runner.Waiting());
    Destroy(object);
    // Destroy alone is deferred; the flush carries it out and takes the routine along.
    World::Get().FlushDestroyed();
    EXPECT_EQ(World::Get().GetRoutineCount(), 0u);
    World::Get().RunRoutines();  // nothing left to resume
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEnds) {
    LogCapture log;
    auto& runner = GameObject::Create("R").AddComponent<Runner>();
    runner.StartRoutine(runner.Failing());
    // Started second: if the exception broke off the phase, this routine would still be at
    // "begin".
    runner.StartRoutine(runner.Counting());
    World::Get().RunRoutines();
    EXPECT_TRUE(log.Contains("routine failed"));
    EXPECT_EQ(World::Get().GetRoutineCount(), 1u);  // the other goes on
    EXPECT_EQ(runner.steps.back(), "frame 1");
}
