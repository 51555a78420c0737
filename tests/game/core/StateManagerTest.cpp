/*
 * Drives StateManager through switches by type, by runtime identity and by a ready-made instance,
 * and checks which state is current, what was disposed or initialized, and what listeners saw. The
 * test states append their calls to the global g_events, while ChangeLog collects the pointers
 * delivered by CHANGE_STATE. The fixture wires context, injector and machine together first,
 * because a switch on a machine that was not injected throws. Later tests cover failures part-way
 * through a switch and the lifetime of a state that is replaced while its own code is still
 * running.
 */
#include "engine/base/Log.h"
#include "game/core/Context.h"
#include "game/core/Inject.h"
#include "game/core/Injector.h"
#include "game/core/StateManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Game::Core::MakeDelegate;
using Game::Core::State;
using Game::Core::StateManager;

namespace StateTesting {

// Everything the states do, in order, as "Name.Initialize" / "Name.Dispose".
std::vector<std::string> g_events;

// Carries no behaviour: the tests only compare its address with what was injected.
class Service {
public:
    virtual ~Service() = default;
};

class TestState : public State {
public:
    // Shared by all states derived from TestState and not reset between tests, so a test has to
    // compare it with a value taken beforehand.
    static inline int constructed = 0;
    TestState() { ++constructed; }

    std::function<void()> onInitialize;
    bool failDispose = false;
    bool failInitialize = false;
    int initializeCount = 0;

    void Initialize() override {
        // The count and the event are recorded before the possible throw, so a failed Initialize
        // still leaves its trace in both.
        ++initializeCount;
        g_events.push_back(Name() + ".Initialize");
        if (failInitialize) throw std::runtime_error("initialize failed");
        // The exchange empties the member before the call, so a state that is initialized again
        // does not repeat the callback. It also moves the callable into a temporary that lasts
        // until the call returns, so the callback does not depend on the member while it replaces
        // this very state.
        if (onInitialize) std::exchange(onInitialize, nullptr)();
    }
    void Dispose() override {
        g_events.push_back(Name() + ".Dispose");
        // Thrown after the event is logged, so "Name.Dispose" in g_events means that Dispose was
        // entered, not that it succeeded.
        if (failDispose) throw std::runtime_error("dispose failed");
    }
    virtual std::string Name() const = 0;
};

class FirstState : public TestState {
public:
    std::string Name() const override { return "First"; }
};
class SecondState : public TestState {
public:
    std::string Name() const override { return "Second"; }
};

// A state with a point of its own: injected before it becomes current.
class ServiceState : public TestState {
public:
    Injection::Inject<Service> _service = nullptr;
    // Names the base class along with the member, and makes _service a point that the injector
    // fills in.
    INJECTION_POINTS(TestState, &ServiceState::_service)
    std::string Name() const override { return "Service"; }
};

// A state of another machine's base type.
class OtherState : public State {
public:
    void Initialize() override {}
    void Dispose() override {}
};

// Has no default constructor, so it cannot be created from its type alone.
class NoDefault : public TestState {
public:
    explicit NoDefault(int) : TestState() {}
    std::string Name() const override { return "NoDefault"; }
};

// Stores bare pointers without owning the states. An entry may outlive its state, so the tests
// compare entries with the current state and do not look inside older ones.
struct ChangeLog {
    std::vector<TestState*> seen;
    void OnChange(TestState* state) { seen.push_back(state); }
};

}  // namespace StateTesting

namespace Game::States {
// Sits in Game::States so that the log test has a nested namespace to find in the class name.
class GameMenuState : public StateTesting::TestState {
public:
    std::string Name() const override { return "Menu"; }
};
}  // namespace Game::States

using namespace StateTesting;

namespace {

struct MachineFixture : testing::Test {
    Injection::Context context;
    Injection::Injector injector{context};
    StateManager<TestState> machine;
    ChangeLog changes;
    Engine::LogCapture logCapture;

    // g_events is global and would otherwise carry over entries from the previous test. The
    // injector goes into the context before the machine is injected, and the listener is added
    // before any switch, so changes.seen covers every change of the test.
    MachineFixture() {
        g_events.clear();
        context.Install(&injector);
        injector.Inject(&machine);
        machine.CHANGE_STATE().Add(MakeDelegate<&ChangeLog::OnChange>(&changes));
    }
};

}  // namespace

TEST_F(MachineFixture, TypeBasedSwitchesKeepOneInstancePerType) {
    machine.SwitchToState<FirstState>();
    TestState* kept = machine.Current();
    machine.SwitchToState<SecondState>();
    machine.SwitchToState<FirstState>();
    EXPECT_EQ(machine.Current(), kept);
    // One kept instance is initialized on each return to its type: once for the first switch and
    // once for the third.
    EXPECT_EQ(kept->initializeCount, 2);

    // A fresh instance of the same type neither uses nor replaces the kept one.
    auto fresh = std::make_unique<FirstState>();
    TestState* freshPtr = fresh.get();
    machine.SwitchToState(std::move(fresh));
    EXPECT_EQ(machine.Current(), freshPtr);
    machine.SwitchToState<FirstState>();
    EXPECT_EQ(machine.Current(), kept);
    // The count moves from 2 to 3 although another FirstState was current in between, so the fresh
    // object did not take the kept one's place.
    EXPECT_EQ(kept->initializeCount, 3);
}

TEST_F(MachineFixture, ASwitchDisposesTheOldStateBeforeInitializingTheNew) {
    machine.SwitchToState<FirstState>();  // the first switch disposes nothing
    machine.SwitchToState<SecondState>();
    machine.SwitchToState<SecondState>();  // the current state again: disposed and initialized again
    const std::vector<std::string> expected = {"First.Initialize", "First.Dispose", "Second.Initialize",
                                               "Second.Dispose", "Second.Initialize"};
    EXPECT_EQ(g_events, expected);
    // Switching to the state that is already current raises the event too, which gives three
    // entries for three switches.
    EXPECT_EQ(changes.seen.size(), 3u);
    EXPECT_EQ(changes.seen.back(), machine.Current());
}

TEST_F(MachineFixture, DisposeForgetsTheStatesButKeepsTheListeners) {
    machine.SwitchToState<FirstState>();
    TestState* before = machine.Current();
    machine.Dispose();
    EXPECT_EQ(machine.Current(), nullptr);
    EXPECT_EQ(g_events.back(), "First.Dispose");

    machine.SwitchToState<FirstState>();
    EXPECT_NE(machine.Current(), nullptr);
    // A reused instance would have reached 2 here. The count settles this where the address could
    // not, since a new object may be placed where a freed one was.
    EXPECT_EQ(machine.Current()->initializeCount, 1);  // created afresh
    (void)before;
    // One entry for each switch: Dispose raised no change, and the listener added before it still
    // received the second one.
    EXPECT_EQ(changes.seen.size(), 2u);
}

TEST_F(MachineFixture, ANestedSwitchDeliversTheFinalStateTwice) {
    auto outer = std::make_unique<FirstState>();
    // Runs inside the outer state's Initialize, so the second switch starts and finishes before
    // the first has returned.
    outer->onInitialize = [this] { machine.SwitchToState(std::make_unique<SecondState>()); };
    machine.SwitchToState(std::move(outer));

    ASSERT_EQ(changes.seen.size(), 2u);
    // The inner switch raises its change first. The outer one raises its own once Initialize
    // returns, and by then the current state is already Second, so First is never delivered.
    EXPECT_EQ(changes.seen[0], machine.Current());
    EXPECT_EQ(changes.seen[1], machine.Current());
    EXPECT_EQ(machine.Current()->Name(), "Second");
    const std::vector<std::string> expected = {"First.Initialize", "First.Dispose", "Second.Initialize"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(MachineFixture, LogsTheNamespaceQualifiedClassName) {
    machine.SwitchToState(std::make_unique<Game::States::GameMenuState>());
    // The C++ scope separators appear as dots in the log line.
    EXPECT_TRUE(logCapture.Contains("Change state Game.States.GameMenuState"));
}

TEST_F(MachineFixture, InjectsEachStateBeforeItBecomesCurrent) {
    Service service;
    context.Install(&service);
    machine.SwitchToState<ServiceState>();
    // The cast is valid because the switch just above made a ServiceState current.
    auto* state = static_cast<ServiceState*>(machine.Current());
    EXPECT_EQ(state->_service, &service);

    Service replacement;
    context.Install(&replacement);
    machine.SwitchToState<FirstState>();
    machine.SwitchToState<ServiceState>();  // the kept instance is injected again
    // The pointer moved from service to replacement on the same object, so injection happens on
    // every switch and not only on creation.
    EXPECT_EQ(state->_service, &replacement);
}

TEST_F(MachineFixture, AFailedInjectionLeavesTheCurrentStateUnchanged) {
    machine.SwitchToState<FirstState>();
    TestState* current = machine.Current();
    EXPECT_THROW(machine.SwitchToState<ServiceState>(), Injection::InjectionError);  // Service not installed
    EXPECT_EQ(machine.Current(), current);
    // The last event is still First's own Initialize: injection of the new state comes before the
    // old one is disposed, so a failure there leaves nothing half done.
    EXPECT_EQ(g_events.back(), "First.Initialize");
}

TEST(StateManager, ASwitchBeforeInjectionFailsButATypeBasedOneKeepsItsInstance) {
    g_events.clear();
    Engine::LogCapture quiet;
    Injection::Context context;
    Injection::Injector injector(context);
    context.Install(&injector);
    StateManager<TestState> machine;
    // The baseline for the count at the end, since the counter already includes states built by
    // earlier tests.
    const int constructedBefore = TestState::constructed;
    try {
        machine.SwitchToState<FirstState>();
        FAIL() << "expected a failure";
    } catch (const Injection::InjectionError& error) {
        // The error names the state that could not be injected, with its namespace.
        EXPECT_NE(std::string(error.what()).find("StateTesting::FirstState"), std::string::npos)
            << error.what();
    }
    // The failed instance is not kept in this form of the switch, but its construction still
    // counts towards the total below.
    EXPECT_THROW(machine.SwitchToState(std::make_unique<SecondState>()), Injection::InjectionError);
    EXPECT_EQ(machine.Current(), nullptr);
    EXPECT_TRUE(g_events.empty());

    injector.Inject(&machine);
    machine.SwitchToState<FirstState>();
    ASSERT_NE(machine.Current(), nullptr);
    EXPECT_EQ(machine.Current()->initializeCount, 1);
    // The failed type-based switch had already built and kept its FirstState, so the retry reuses
    // it. Building another one would make this 3.
    EXPECT_EQ(TestState::constructed - constructedBefore,
              2);  // the kept FirstState and the fresh SecondState
}

TEST_F(MachineFixture, TypesThatCannotBeCreatedOrAreNotStatesOfTheMachineFail) {
    machine.SwitchToState<FirstState>();
    TestState* current = machine.Current();

    // The type was never registered and could not be built anyway, so the lookup by identity
    // fails.
    EXPECT_THROW(machine.SwitchToState(std::type_index(typeid(NoDefault))), std::invalid_argument);

    // Registering makes the type known to the factory, so the failure that follows comes from the
    // check against the machine's base type.
    Game::Core::StateFactory::Register<OtherState>();
    try {
        machine.SwitchToState(std::type_index(typeid(OtherState)));
        FAIL() << "expected a failure";
    } catch (const std::invalid_argument& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("StateTesting::OtherState is not a StateTesting::TestState"),
                  std::string::npos)
            << message;
    }
    EXPECT_EQ(machine.Current(), current);
    // Both failures came before the switch touched the current state: it was neither disposed nor
    // initialized again.
    EXPECT_EQ(current->initializeCount, 1);

    // A registered type can be switched to by its runtime identity alone.
    Game::Core::StateFactory::Register<SecondState>();
    machine.SwitchToState(std::type_index(typeid(SecondState)));
    EXPECT_EQ(machine.Current()->Name(), "Second");
}

TEST_F(MachineFixture, FailuresInDisposeOrInitializeLeaveTheDocumentedState) {
    machine.SwitchToState<FirstState>();
    TestState* first = machine.Current();
    first->failDispose = true;
    EXPECT_THROW(machine.SwitchToState<SecondState>(), std::runtime_error);
    EXPECT_EQ(machine.Current(), first);
    // Cleared so that the next switch gets past First's Dispose and reaches the failing
    // Initialize.
    first->failDispose = false;

    auto failing = std::make_unique<SecondState>();
    failing->failInitialize = true;
    TestState* failingPtr = failing.get();
    changes.seen.clear();
    EXPECT_THROW(machine.SwitchToState(std::move(failing)), std::runtime_error);
    // The new state becomes current before its Initialize runs, so a throw there leaves it in
    // place. The change event comes after Initialize and is therefore not raised.
    EXPECT_EQ(machine.Current(), failingPtr);
    EXPECT_TRUE(changes.seen.empty());
}

TEST_F(MachineFixture, AStateThatDisposesItsMachineOutlivesTheCall) {
    // Like a game-over button handler run by the current state: the state must still be usable
    // after the machine forgot it, until the next switch.
    struct Leaving : TestState {
        StateManager<TestState>* machine = nullptr;
        int afterwards = 0;
        std::string Name() const override { return "Leaving"; }
        void Leave() {
            machine->Dispose();
            // Reads a member after the machine has let go of this state, which is valid only while
            // the object still exists. With one Initialize behind it the result is 1 + 1 = 2.
            afterwards = initializeCount + 1;  // touches this state after the Dispose
        }
    };
    auto owned = std::make_unique<Leaving>();
    Leaving* state = owned.get();
    state->machine = &machine;
    machine.SwitchToState(std::move(owned));
    state->Leave();
    EXPECT_EQ(state->afterwards, 2);
    EXPECT_EQ(machine.Current(), nullptr);
    machine.SwitchToState<FirstState>();
    EXPECT_EQ(machine.Current()->Name(), "First");
}

// A state that leaves its machine from one of its own handlers, and one replaced by another
// object's handler in the same raise: neither is freed while that raise is running.
TEST_F(MachineFixture, AStateReplacedDuringARaiseLivesUntilTheRaiseEnds) {
    // Lives outside the state, so the destructor can write to it and the test can read it after
    // the state is gone.
    struct Record {
        bool destroyed = false;
        bool destroyedInsideHandler = false;
    };
    struct Ticking : TestState {
        Record* record = nullptr;
        StateManager<TestState>* machine = nullptr;
        Game::Core::OneListener<>* tick = nullptr;
        std::string Name() const override { return "Ticking"; }
        ~Ticking() override { record->destroyed = true; }
        void Dispose() override {
            TestState::Dispose();
            // When the switch comes from another handler, OnTick was never added and this Remove
            // finds nothing to take out.
            tick->Remove(MakeDelegate<&Ticking::OnTick>(this));
        }
        void OnTick() {
            machine->SwitchToState<FirstState>();
            // Reached after the switch has disposed this state and made FirstState current.
            // Reading record through this object relies on the object outliving its own handler.
            record->destroyedInsideHandler = record->destroyed;  // this state is still here
        }
    };
    struct Cases {
        const char* name;
        bool switchFromOwnHandler;
    };
    for (const Cases& c : {Cases{"own handler", true}, Cases{"another handler", false}}) {
        SCOPED_TRACE(c.name);
        // Each pass gets its own event and record, while the machine carries over. The first
        // switch of the second pass therefore disposes the FirstState left by the first.
        Game::Core::OneListener<> tick;
        Record record;
        auto owned = std::make_unique<Ticking>();
        Ticking* state = owned.get();
        state->record = &record;
        state->machine = &machine;
        state->tick = &tick;
        machine.SwitchToState(std::move(owned));
        bool destroyedWhileRaising = false;
        std::function<void()> other = [&] {
            machine.SwitchToState<SecondState>();
            destroyedWhileRaising = record.destroyed;
        };
        // MakeDelegate binds a member function to an object, so the lambda is wrapped in an object
        // with a Run method.
        struct Caller {
            std::function<void()>* call;
            void Run() { (*call)(); }
        } caller{&other};
        if (c.switchFromOwnHandler) {
            tick.Add(MakeDelegate<&Ticking::OnTick>(state));
        } else {
            tick.Add(MakeDelegate<&Caller::Run>(&caller));
        }
        tick.Invoke();
        // Each pass runs only one of the two handlers, so the other flag just keeps its initial
        // false.
        EXPECT_FALSE(record.destroyedInsideHandler);
        EXPECT_FALSE(destroyedWhileRaising);
        EXPECT_TRUE(record.destroyed);  // freed once the raise ended
    }
}
