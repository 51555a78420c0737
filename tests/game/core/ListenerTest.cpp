/*
 * Tests delegates and the two containers that raise them. OneListener holds a handler at most once
 * and empties slots in place, so a removal made during a raise takes effect in that raise; Action
 * accepts duplicates and raises over the handlers it had at the start. Counter and Recorder supply
 * the targets: one tallies its calls, the other adds its name to a shared log, so the order of
 * calls reads as a string such as BCA. Two tests compare the allocation count before and after
 * raising.
 */
#include "AllocationCounter.h"
#include "game/core/ActionExtentions.h"
#include "game/core/ListenerEvent.h"
#include "game/core/OneListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using Game::Core::Action;
using Game::Core::ActionExtentions;
using Game::Core::Delegate;
using Game::Core::MakeDelegate;
using Game::Core::OneListener;

namespace {

// A free function has no target to count in. The value is shared by the whole program, so a test
// sets it to 0 before use.
int g_freeCalls = 0;
void FreeHandler() { ++g_freeCalls; }
void OtherFreeHandler() {}

struct Counter {
    int calls = 0;
    int sum = 0;
    void Hit() { ++calls; }
    // Same signature as Hit, so delegates to the two differ in the operation alone.
    void Other() {}
    void Add(int value) { sum += value; }
    // Const, to bind a delegate to a constant target.
    void Peek() const {}
};

// A named handler that writes its name into a shared log and may act on the list once.
struct Recorder {
    std::string name;
    std::vector<std::string>* log = nullptr;
    // Runs at the end of the next OnRaise and then is gone; a test sets it again for another
    // action.
    std::function<void()> once;
    void OnRaise() {
        log->push_back(name);
        // The exchange empties the member before the action runs, so an action that throws or
        // raises the list again is not repeated.
        if (once) std::exchange(once, nullptr)();
    }
    // Builds a new delegate for each call, but all of them compare equal for one recorder, so the
    // result can be used to remove or re-add an earlier one. It points at this object, which must
    // stay in place.
    OneListener<>::Handler Handler() { return MakeDelegate<&Recorder::OnRaise>(this); }
};

std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& n : names) joined += n;
    return joined;
}

}  // namespace

TEST(Delegate, EqualityIsTheSameOperationOnTheSameTarget) {
    Counter a, b;
    EXPECT_EQ(MakeDelegate<&Counter::Hit>(&a), MakeDelegate<&Counter::Hit>(&a));
    EXPECT_NE(MakeDelegate<&Counter::Hit>(&a), MakeDelegate<&Counter::Hit>(&b));
    EXPECT_NE(MakeDelegate<&Counter::Hit>(&a), MakeDelegate<&Counter::Other>(&a));
    EXPECT_EQ(MakeDelegate<&FreeHandler>(), MakeDelegate<&FreeHandler>());
    EXPECT_NE(MakeDelegate<&FreeHandler>(), MakeDelegate<&OtherFreeHandler>());

    int seen = 0;
    auto lambda = [&seen] { ++seen; };
    auto fromLambda = Delegate<void()>::FromObject(lambda);
    // Built twice from the same lambda object, the delegates are equal.
    EXPECT_EQ(fromLambda, Delegate<void()>::FromObject(lambda));
    fromLambda();
    EXPECT_EQ(seen, 1);

    const Counter constant;
    auto peek = MakeDelegate<&Counter::Peek>(&constant);
    peek();
    // A delegate without an operation tests as false.
    EXPECT_FALSE(Delegate<void()>());
    EXPECT_TRUE(peek);
}

TEST(OneListener, AddingTheOnlyHandlerAgainKeepsOneSlot) {
    Counter a;
    OneListener<> list;
    list.Add(MakeDelegate<&Counter::Hit>(&a));
    list.Add(MakeDelegate<&Counter::Hit>(&a));
    EXPECT_EQ(list.Count(), 1);
    // No raise has run yet to reclaim slots, so the single slot shows that re-adding the only
    // handler leaves no empty one behind.
    EXPECT_EQ(list.SlotCount(), 1u);
    list.Invoke();
    EXPECT_EQ(a.calls, 1);
}

TEST(OneListener, ReAddingMovesTheHandlerBehindTheOthers) {
    std::vector<std::string> log;
    Recorder a{"A", &log}, b{"B", &log}, c{"C", &log};
    OneListener<> list;
    list.Add(a.Handler());
    list.Add(b.Handler());
    list.Add(c.Handler());
    // Empties A's slot and appends A at the end: empty, B, C, A. Count ignores the empty slot and
    // stays at 3.
    list.Add(a.Handler());
    EXPECT_EQ(list.Count(), 3);
    list.Invoke();
    EXPECT_EQ(Join(log), "BCA");
    EXPECT_EQ(list.SlotCount(), 3u);  // the emptied slot was reclaimed by the raise
}

TEST(OneListener, RemoveContainsAndRemoveAll) {
    Counter a, b;
    OneListener<> list;
    list.Add(MakeDelegate<&Counter::Hit>(&a));
    list.Add(MakeDelegate<&Counter::Hit>(&b));
    EXPECT_TRUE(list.Contains(MakeDelegate<&Counter::Hit>(&b)));
    list.Remove(MakeDelegate<&Counter::Hit>(&b));
    list.Remove(MakeDelegate<&Counter::Hit>(&b));  // absent: nothing happens
    EXPECT_FALSE(list.Contains(MakeDelegate<&Counter::Hit>(&b)));
    EXPECT_EQ(list.Count(), 1);
    list.Invoke();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 0);
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
    list.Invoke();  // an empty list does nothing
    EXPECT_EQ(a.calls, 1);
}

TEST(OneListener, EmptyHandlersAreRefusedSoTheCountStaysTrue) {
    Counter a, b;
    OneListener<> list;
    list.Add(MakeDelegate<&Counter::Hit>(&a));
    list.Add(MakeDelegate<&Counter::Hit>(&b));
    list.Remove(MakeDelegate<&Counter::Hit>(&a));  // leaves an empty slot until the next raise
    // An emptied slot holds no handler, so an empty argument could be taken for a match and lower
    // the count a second time. Refusing it keeps the count at 1, for B.
    EXPECT_THROW(list.Remove(OneListener<>::Handler()), std::invalid_argument);
    EXPECT_THROW(list.Add(OneListener<>::Handler()), std::invalid_argument);
    EXPECT_EQ(list.Count(), 1);

    Counter* none = nullptr;
    // A null target is refused when the delegate is made, before it can reach a list.
    EXPECT_THROW(MakeDelegate<&Counter::Hit>(none), std::invalid_argument);
    Action<> onEvent;
    EXPECT_THROW(onEvent += Action<>::Handler(), std::invalid_argument);
}

TEST(OneListener, PassesItsArguments) {
    Counter a;
    OneListener<int> list;
    list.Add(MakeDelegate<&Counter::Add>(&a));
    list.Invoke(4);
    list.Invoke(5);
    EXPECT_EQ(a.sum, 9);

    OneListener<int, const std::string&, float> three;
    std::string got;
    auto handler = [&](int i, const std::string& s, float f) {
        got = std::to_string(i) + s + std::to_string(int(f));
    };
    three.Add(Delegate<void(int, const std::string&, float)>::FromObject(handler));
    three.Invoke(1, "x", 2.0f);
    // The integer 1, the string and 2.0 cut to 2, joined in the order they were passed.
    EXPECT_EQ(got, "1x2");
}

// Changes made by a handler during a raise: what that raise calls, what the next one calls,
// and how many slots are left after the first raise.
struct RaiseCase {
    // Also becomes the name of the test instance, so it has to consist of letters, digits or
    // underscores.
    const char* name;
    // Runs before the first raise and sets the action that one of the recorders will take during
    // it.
    std::function<void(Recorder& a, Recorder& b, Recorder& c, Recorder& d, OneListener<>& list)> arrange;
    const char* firstRaise;
    const char* secondRaise;
    // Counted after a completed raise, when the emptied slots have been reclaimed.
    std::size_t slotsAfterFirst;
};

class ListenerRaise : public testing::TestWithParam<RaiseCase> {};

TEST_P(ListenerRaise, FollowsTheEmptySlotRules) {
    const RaiseCase& param = GetParam();
    std::vector<std::string> log;
    // D is not added below; it is there for the case that adds a new handler during the raise.
    Recorder a{"A", &log}, b{"B", &log}, c{"C", &log}, d{"D", &log};
    OneListener<> list;
    list.Add(a.Handler());
    list.Add(b.Handler());
    list.Add(c.Handler());
    // The actions set here run later, inside Invoke. They refer to the recorders and the list of
    // this test, which outlive both raises.
    param.arrange(a, b, c, d, list);

    list.Invoke();
    EXPECT_EQ(Join(log), param.firstRaise);
    EXPECT_EQ(list.SlotCount(), param.slotsAfterFirst);
    // Equal only when no empty slot is left.
    EXPECT_EQ(static_cast<std::size_t>(list.Count()), list.SlotCount());
    log.clear();
    list.Invoke();
    EXPECT_EQ(Join(log), param.secondRaise);
}

// A raise covers the slots that existed when it began and skips those that are empty by their
// turn. In ReAddHandlerNotYetReached, A moves C, giving A, B, empty, C; the raise ends after the
// third slot, so it logs AB, and the next one logs ABC. In AddDuringRaise, D lands in the fourth
// slot and waits in the same way. In ReAddSelf, B has already been called when it moves behind C,
// so the order changes only from ABC to ACB.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListenerRaise,
    testing::Values(
        RaiseCase{
            "RemoveLaterHandler",
            [](auto& a, auto& b, auto&, auto&, auto& list) { a.once = [&] { list.Remove(b.Handler()); }; },
            "AC", "AC", 2},
        RaiseCase{
            "RemoveEarlierHandler",
            [](auto& a, auto& b, auto&, auto&, auto& list) { b.once = [&] { list.Remove(a.Handler()); }; },
            "ABC", "BC", 2},
        RaiseCase{
            "RemoveSelf",
            [](auto&, auto& b, auto&, auto&, auto& list) { b.once = [&] { list.Remove(b.Handler()); }; },
            "ABC", "AC", 2},
        RaiseCase{"AddDuringRaise",
                  [](auto& a, auto&, auto&, auto& d, auto& list) { a.once = [&] { list.Add(d.Handler()); }; },
                  "ABC", "ABCD", 4},
        RaiseCase{"ReAddHandlerNotYetReached",
                  [](auto& a, auto&, auto& c, auto&, auto& list) { a.once = [&] { list.Add(c.Handler()); }; },
                  "AB", "ABC", 3},
        RaiseCase{"ReAddSelf",
                  [](auto&, auto& b, auto&, auto&, auto& list) { b.once = [&] { list.Add(b.Handler()); }; },
                  "ABC", "ACB", 3},
        RaiseCase{"RemoveAndAddAgainBeforeItsTurn",
                  [](auto& a, auto&, auto& c, auto&, auto& list) {
                      a.once = [&] {
                          // Adding C back does not return it to its old slot. It goes to the end,
                          // past the range of the running raise, so C misses this turn just as if
                          // it had been re-added directly.
                          list.Remove(c.Handler());
                          list.Add(c.Handler());
                      };
                  },
                  "AB", "ABC", 3},
        RaiseCase{"RemoveAllEndsTheRaise",
                  [](auto& a, auto&, auto&, auto&, auto& list) { a.once = [&] { list.RemoveAll(); }; }, "A",
                  "", 0}),
    [](const testing::TestParamInfo<RaiseCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(OneListener, AFailingHandlerStopsTheRaiseAndKeepsEmptySlotsUntilTheNextOne) {
    std::vector<std::string> log;
    Recorder a{"A", &log}, b{"B", &log}, c{"C", &log};
    OneListener<> list;
    list.Add(a.Handler());
    list.Add(b.Handler());
    list.Add(c.Handler());
    // A empties its own slot, then B fails. C is not reached and the slots are not packed: two
    // handlers in three slots.
    a.once = [&] { list.Remove(a.Handler()); };
    b.once = [] { throw std::runtime_error("handler failed"); };

    EXPECT_THROW(list.Invoke(), std::runtime_error);
    EXPECT_EQ(Join(log), "AB");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.SlotCount(), 3u);  // A's slot is reclaimed only by a completed raise

    log.clear();
    // B's failing action was used up by the first raise, so this one completes, skips A's slot and
    // reclaims it.
    list.Invoke();
    EXPECT_EQ(Join(log), "BC");
    EXPECT_EQ(list.SlotCount(), 2u);
}

TEST(OneListener, RaisingAllocatesNothingEvenWhenSlotsAreReclaimed) {
    // Sized once and not changed again, so the addresses taken for the delegates stay valid.
    std::vector<Counter> counters(8);
    OneListener<> list;
    for (auto& counter : counters) list.Add(MakeDelegate<&Counter::Hit>(&counter));
    // Leaves an empty slot, so the first raise below has to pack eight slots into seven while the
    // second finds nothing to do.
    list.Remove(MakeDelegate<&Counter::Hit>(&counters[3]));

    // Read after all the handlers are added, because filling the list may allocate.
    const std::size_t before = Testing::AllocationCount();
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(Testing::AllocationCount(), before);
    EXPECT_EQ(counters[0].calls, 2);
    EXPECT_EQ(counters[3].calls, 0);
}

TEST(ListenerEvent, AddsAndRemovesOnTheOwnersList) {
    Counter a;
    OneListener<> list;
    // The event works on the owner's list: a handler added here is called when the list is raised.
    Game::Core::ListenerEvent<OneListener<>::Handler> event(list);
    event.Add(MakeDelegate<&Counter::Hit>(&a));
    EXPECT_TRUE(event.Contains(MakeDelegate<&Counter::Hit>(&a)));
    list.Invoke();
    event.Remove(MakeDelegate<&Counter::Hit>(&a));
    list.Invoke();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(event.Count(), 0);
}

TEST(Action, SameHandlerTwiceIsCalledTwiceAndOneUnsubscriptionLeavesOneCall) {
    Counter a;
    Action<> onEvent;
    onEvent += MakeDelegate<&Counter::Hit>(&a);
    onEvent += MakeDelegate<&Counter::Hit>(&a);
    ActionExtentions::SafeInvoke(onEvent);
    EXPECT_EQ(a.calls, 2);
    // Takes away one of the two subscriptions, so the next raise adds a single call: 2 + 1 = 3.
    onEvent -= MakeDelegate<&Counter::Hit>(&a);
    ActionExtentions::SafeInvoke(onEvent);
    EXPECT_EQ(a.calls, 3);
    onEvent -= MakeDelegate<&Counter::Hit>(&a);
    onEvent -= MakeDelegate<&Counter::Hit>(&a);  // none left: no-op
    EXPECT_TRUE(onEvent.IsEmpty());
}

TEST(Action, UnsubscribingRemovesTheLastEqualHandler) {
    std::vector<std::string> log;
    Recorder a{"A", &log}, b{"B", &log};
    Action<> onEvent;
    onEvent += a.Handler();
    onEvent += b.Handler();
    onEvent += a.Handler();
    // The handlers are A, B, A. Removing the last match leaves AB, while removing the first would
    // leave BA.
    onEvent -= a.Handler();
    onEvent.Invoke();
    EXPECT_EQ(Join(log), "AB");
}

TEST(Action, ARaiseRunsOverTheHandlersSubscribedWhenItBegan) {
    std::vector<std::string> log;
    Recorder a{"A", &log}, b{"B", &log}, c{"C", &log};
    Action<> onEvent;
    onEvent += a.Handler();
    onEvent += b.Handler();
    // Unlike a removal in OneListener, this one does not stop B from being called in the running
    // raise, so B has to stay alive until it ends. C is first called by the next raise.
    a.once = [&] {
        onEvent -= b.Handler();
        onEvent += c.Handler();
    };
    onEvent.Invoke();
    EXPECT_EQ(Join(log), "AB");
    log.clear();
    onEvent.Invoke();
    EXPECT_EQ(Join(log), "AC");
}

TEST(Action, RaisingASmallFieldAllocatesNothing) {
    // Eight handlers are what this test covers; it says nothing about larger fields.
    std::vector<Counter> counters(8);
    Action<int> onEvent;
    for (auto& counter : counters) onEvent += MakeDelegate<&Counter::Add>(&counter);
    const std::size_t before = Testing::AllocationCount();
    ActionExtentions::SafeInvoke(onEvent, 2);
    EXPECT_EQ(Testing::AllocationCount(), before);
    EXPECT_EQ(counters[7].sum, 2);
}

TEST(ActionExtentions, SafeInvokeOnAnEmptyFieldDoesNothing) {
    Action<bool> onGameOver;
    int failures = 0;
    auto onFailure = [&](const std::exception&) { ++failures; };
    EXPECT_NO_THROW(ActionExtentions::SafeInvoke(onGameOver, true));
    // The exception action comes last, after the arguments of the event.
    ActionExtentions::SafeInvoke(onGameOver, true, ActionExtentions::ExceptionAction::FromObject(onFailure));
    EXPECT_EQ(failures, 0);
}

TEST(ActionExtentions, FailuresPropagateOrGoToTheExceptionAction) {
    std::vector<std::string> log;
    Recorder a{"A", &log}, b{"B", &log};
    Action<> onEvent;
    onEvent += a.Handler();
    onEvent += b.Handler();
    a.once = [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(ActionExtentions::SafeInvoke(onEvent), std::runtime_error);
    EXPECT_EQ(Join(log), "A");

    std::string caught;
    auto onFailure = [&](const std::exception& error) { caught = error.what(); };
    // The first failure used up the earlier action, so a new one is needed to fail again.
    a.once = [] { throw std::runtime_error("boom again"); };
    log.clear();
    ActionExtentions::SafeInvoke(onEvent, ActionExtentions::ExceptionAction::FromObject(onFailure));
    EXPECT_EQ(caught, "boom again");
    EXPECT_EQ(Join(log), "A");  // the handlers after the failing one are skipped

    // Neither recorder has an action left that throws, so the exception comes from refusing the
    // empty exception action itself.
    EXPECT_THROW(ActionExtentions::SafeInvoke(onEvent, ActionExtentions::ExceptionAction()),
                 std::invalid_argument);
}

TEST(ActionExtentions, PassesArgumentsToEveryHandler) {
    Counter a, b;
    Action<int> onValue;
    onValue += MakeDelegate<&Counter::Add>(&a);
    onValue += MakeDelegate<&Counter::Add>(&b);
    ActionExtentions::SafeInvoke(onValue, 7);
    // Each of the two handlers gets the 7, so the sums add up to 14.
    EXPECT_EQ(a.sum + b.sum, 14);

    g_freeCalls = 0;
    Action<> onFree;
    onFree += MakeDelegate<&FreeHandler>();
    ActionExtentions::SafeInvoke(onFree);
    EXPECT_EQ(g_freeCalls, 1);
}
