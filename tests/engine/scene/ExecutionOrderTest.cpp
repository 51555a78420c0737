// Execution order of behaviour types: lower orders run first in every per-frame pass.

#include "SceneTestSupport.h"

#include <functional>
#include <utility>

using namespace Engine;
using SceneTest::Recorder;
using Journal = std::vector<std::string>;

namespace {

class ExecutionOrderTest : public SceneTest::WorldFixture {
protected:
    Journal journal;
};

// What a joystick publishes and a timer's handlers read within one frame.
struct SharedInput {
    int frame = 0;         // the frame number the input source is on
    int stickFrame = -1;   // the frame whose input the stick last read
    int seenByTimer = -1;  // the stick's frame as the timer saw it in its own tick
    std::vector<int> lateOrder;
};

class StickLike : public Behaviour {
public:
    explicit StickLike(SharedInput& input) : _input(&input) {}
    int ExecutionOrder() const override { return -100; }

protected:
    void Update() override { _input->stickFrame = _input->frame; }
    void LateUpdate() override { _input->lateOrder.push_back(-100); }

private:
    SharedInput* _input;
};

class TimerLike : public Behaviour {
public:
    explicit TimerLike(SharedInput& input) : _input(&input) {}

protected:
    void Update() override { _input->seenByTimer = _input->stickFrame; }
    void LateUpdate() override { _input->lateOrder.push_back(0); }

private:
    SharedInput* _input;
};

// A recorder whose order is given, standing for a behaviour type with that order.
class OrderedRecorder : public Recorder {
public:
    OrderedRecorder(Journal& journal, std::string tag, int order)
        : Recorder(journal, std::move(tag)), _order(order) {}
    int ExecutionOrder() const override { return _order; }

private:
    int _order;
};

// Runs a callback from its Update (to change others in the middle of a pass).
class Hook : public Behaviour {
public:
    Hook(int order, std::function<void()> onUpdate) : _order(order), _onUpdate(std::move(onUpdate)) {}
    int ExecutionOrder() const override { return _order; }

protected:
    void Update() override {
        if (_onUpdate) std::exchange(_onUpdate, nullptr)();
    }

private:
    int _order;
    std::function<void()> _onUpdate;
};

}  // namespace

TEST_F(ExecutionOrderTest, StickReadsInputBeforeTheTimerTicksWhateverWasCreatedFirst) {
    for (bool stickFirst : {true, false}) {
        SCOPED_TRACE(stickFirst ? "stick created first" : "timer created first");
        World::Get().Reset();
        SharedInput input;
        GameObject& stick = GameObject::Create("Stick");
        GameObject& timer = GameObject::Create("Timer");
        if (stickFirst) {
            stick.AddComponent<StickLike>(input);
            timer.AddComponent<TimerLike>(input);
        } else {
            timer.AddComponent<TimerLike>(input);
            stick.AddComponent<StickLike>(input);
        }
        for (int frame = 0; frame < 3; ++frame) {
            input.frame = frame;
            Frame();
            EXPECT_EQ(input.seenByTimer, frame)
                << "the timer ticked on the stick's input of an earlier frame";
        }
        EXPECT_EQ(input.lateOrder, (std::vector<int>{-100, 0, -100, 0, -100, 0}));
    }
}

TEST_F(ExecutionOrderTest, EveryPassRunsLowerOrdersFirstThenInActivationOrder) {
    // Created highest order first, so that creation order alone would give the opposite.
    GameObject& object = GameObject::Create("Many");
    object.AddComponent<OrderedRecorder>(journal, "late", 50);
    object.AddComponent<OrderedRecorder>(journal, "plainA", 0);
    object.AddComponent<OrderedRecorder>(journal, "early", -20);
    object.AddComponent<OrderedRecorder>(journal, "plainB", 0);
    journal.clear();  // Awake and OnEnable run at once, in creation order

    Frame();
    EXPECT_EQ(journal,
              (Journal{"early.Start", "plainA.Start", "plainB.Start", "late.Start", "early.FixedUpdate",
                       "plainA.FixedUpdate", "plainB.FixedUpdate", "late.FixedUpdate", "early.Update",
                       "plainA.Update", "plainB.Update", "late.Update", "early.LateUpdate",
                       "plainA.LateUpdate", "plainB.LateUpdate", "late.LateUpdate"}));
}

TEST_F(ExecutionOrderTest, ChangesDuringAPassRespectTheOrderAndTheNextPass) {
    GameObject& lowObject = GameObject::Create("Low");
    auto& low = lowObject.AddComponent<OrderedRecorder>(journal, "low", -10);
    GameObject& highObject = GameObject::Create("High");
    highObject.AddComponent<OrderedRecorder>(journal, "high", 10);
    GameObject& joinerObject = GameObject::Create("Joiner");
    auto& joiner = joinerObject.AddComponent<OrderedRecorder>(journal, "joiner", 20);
    World::Get().RunUpdate();  // all three started and listed
    joiner.SetEnabled(false);
    journal.clear();

    // At order 0: disable the lower one (already ran), disable the higher one (not yet run) and
    // enable one of an order still to come in this pass.
    GameObject& hookObject = GameObject::Create("Hook");
    hookObject.AddComponent<Hook>(0, [&] {
        low.SetEnabled(false);
        highObject.SetActive(false);
        joiner.SetEnabled(true);
    });
    World::Get().RunUpdate();  // the hook starts and runs in this pass
    EXPECT_EQ(journal, (Journal{"low.Update", "low.OnDisable", "high.OnDisable", "joiner.OnEnable"}))
        << "the disabled higher order must not run, the joiner waits for the next pass";
    journal.clear();
    World::Get().RunUpdate();
    EXPECT_EQ(journal, (Journal{"joiner.Update"}));
    EXPECT_EQ(World::Get().GetUpdateListSize(), 2u);  // the hook and the joiner
}
