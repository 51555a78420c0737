/*
 * Exercises Core::Observable through a model that records each hook call and a view that counts
 * its notifications. A test registers views, calls SetChanged or SetChangedAndCommit, then reads
 * the counters back. A view's onNotify callback runs in the middle of a notification, which lets a
 * test alter the observer list or read the model at that moment.
 */
#include "game/core/Observable.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class Model : public Core::Observable {
public:
    int value = 0;
    std::vector<int> hookCounts;
    using Observable::ObserverSlotCount;

protected:
    void OnObserversChanged(int count) override { hookCounts.push_back(count); }
};

struct View : Core::IObserver {
    int notified = 0;
    Core::IObservable* last = nullptr;
    std::function<void(View&)> onNotify;
    void OnObjectChanged(Core::IObservable& observable) override {
        ++notified;
        last = &observable;
        if (onNotify) onNotify(*this);
    }
};

}  // namespace

TEST(Observable, SetChangedWithoutObserversOnlyMarksTheModel) {
    Model model;
    EXPECT_FALSE(model.IsChanged());
    model.SetChanged();
    EXPECT_TRUE(model.IsChanged());
    model.Commit();
    EXPECT_FALSE(model.IsChanged());
    EXPECT_TRUE(model.hookCounts.empty());
}

TEST(Observable, AnObserverRegisteredTwiceIsNotifiedOnce) {
    Model model;
    View view;
    model.AddObserver(view);
    model.AddObserver(view);
    model.SetChanged();
    EXPECT_EQ(view.notified, 1);
    EXPECT_EQ(view.last, &model);
    EXPECT_EQ(model.hookCounts, std::vector<int>{1});
}

TEST(Observable, TheHookSeesEveryRealChangeOfTheObserverCount) {
    Model model;
    View a, b;
    model.AddObserver(a);
    model.AddObserver(b);
    model.AddObserver(a);  // moved behind b: no new observer
    model.RemoveObserver(b);
    model.RemoveObserver(b);  // absent: nothing
    model.Clear();
    // Adding a gives 1, adding b gives 2, removing b gives 1 and Clear gives 0. Moving a and
    // removing the absent b leave no entry, because the count stays the same.
    EXPECT_EQ(model.hookCounts, (std::vector<int>{1, 2, 1, 0}));
    model.SetChanged();
    EXPECT_EQ(a.notified, 0);
}

TEST(Observable, AnObserverThatUnregistersItselfIsNotifiedOnceAndLeavesNoEmptySlot) {
    Model model;
    View leaving, staying;
    leaving.onNotify = [&](View& self) { model.RemoveObserver(self); };
    model.AddObserver(leaving);
    model.AddObserver(staying);
    model.SetChanged();
    model.SetChanged();
    EXPECT_EQ(leaving.notified, 1);
    EXPECT_EQ(staying.notified, 2);
    EXPECT_EQ(model.ObserverCount(), 1);
    // The slot count is checked beside the observer count, since a slot emptied during the
    // notification would not show in the latter.
    EXPECT_EQ(model.ObserverSlotCount(), 1u);
}

TEST(Observable, AnObserverAddedDuringANotificationWaitsForTheNextOne) {
    Model model;
    View first, added;
    first.onNotify = [&](View&) { model.AddObserver(added); };
    model.AddObserver(first);
    model.SetChanged();
    EXPECT_EQ(added.notified, 0);
    // Without this reset the second SetChanged would register the added view again in the middle
    // of its own notification.
    first.onNotify = nullptr;
    model.SetChanged();
    EXPECT_EQ(added.notified, 1);
}

TEST(Observable, SetChangedAndCommitNotifiesAndLeavesTheModelUnchanged) {
    Model model;
    View view;
    bool changedDuringNotify = false;
    // Sampled inside SetChangedAndCommit, so it shows that the flag is still set while observers
    // run and is cleared only afterwards.
    view.onNotify = [&](View&) { changedDuringNotify = model.IsChanged(); };
    model.AddObserver(view);
    model.SetChangedAndCommit();
    EXPECT_EQ(view.notified, 1);
    EXPECT_TRUE(changedDuringNotify);
    EXPECT_FALSE(model.IsChanged());
}

TEST(Observable, ACopyTakesTheDataButNotTheObservers) {
    Model model;
    View view;
    model.AddObserver(view);
    model.value = 5;
    Model copy = model;
    EXPECT_EQ(copy.value, 5);
    EXPECT_EQ(copy.ObserverCount(), 0);

    Model loaded;
    loaded.value = 9;
    model = loaded;  // assignment keeps the target's observers
    EXPECT_EQ(model.value, 9);
    model.SetChanged();
    // The one notification proves that view is still registered with model after the assignment
    // from loaded, which had no observers.
    EXPECT_EQ(view.notified, 1);
}
