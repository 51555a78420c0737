/*
 * Pins down when behaviours receive their hooks as objects are activated, disabled, updated and
 * destroyed, and what handles and component lookups report along the way. Most tests attach a
 * Recorder, which writes tagged entries into the fixture's journal, and compare the journal with
 * the exact expected sequence. Awake, OnEnable and OnDisable run at once, Start waits for the
 * first pass, and Destroy takes effect only at FlushDestroyed. Small helper behaviours cause the
 * harder situations, such as an exception in Update or changes to other objects in the middle of a
 * pass.
 */
#include "SceneTestSupport.h"

#include "engine/base/Log.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

using namespace Engine;
using SceneTest::Recorder;
using Journal = std::vector<std::string>;

namespace {

class LifecycleTest : public SceneTest::WorldFixture {
protected:
    // Shared by every recorder in a test, so the order of entries also shows how hooks of
    // different objects interleave. Tests clear it after setup to compare only what follows.
    Journal journal;
};

// Overrides nothing per frame: must not sit in the dense lists.
class Quiet : public Behaviour {};

// Its exception must end in the log and not escape from RunUpdate.
class Thrower : public Behaviour {
protected:
    void Update() override { throw std::runtime_error("boom in Update"); }
};

// Deactivates another object from inside its own OnEnable.
class Deactivator : public Behaviour {
public:
    explicit Deactivator(GameObject& target) : _target(&target) {}

protected:
    // Runs while the trigger's own activation is still in progress, so one SetActive call is
    // nested inside another.
    void OnEnable() override { _target->SetActive(false); }

private:
    GameObject* _target;
};

}  // namespace

TEST_F(LifecycleTest, FullLifecycleRunsInOrderAcrossFrames) {
    GameObject& object = GameObject::Create("A");
    object.AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));  // at once on AddComponent

    // One frame runs Start first, then the fixed, normal and late updates, as the journal below
    // shows.
    Frame();
    EXPECT_EQ(journal,
              (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    journal.clear();
    // Destroy only marks the object. It still receives the Update of this frame, and OnDisable and
    // OnDestroy follow in FlushDestroyed.
    Destroy(object);
    EXPECT_TRUE(journal.empty()) << "Destroy must wait for the end of the frame";
    World::Get().RunUpdate();
    EXPECT_EQ(journal, (Journal{"a.Update"}));  // still alive this frame
    World::Get().FlushDestroyed();
    EXPECT_EQ(journal, (Journal{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    journal.clear();
    Frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, ActivationFlipsRunEnableAndDisableOnTheSpot) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child", &parent.GetTransform());
    child.AddComponent<Recorder>(journal, "child");
    Frame();
    journal.clear();

    // The parent's switch changes whether the child is active in the hierarchy, which triggers
    // OnDisable, but leaves the child's own flag set. That flag is why the child comes back when
    // the parent does.
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(journal, (Journal{"child.OnDisable"}));
    // Hooks follow the effective state, not the object's own flag. With the parent off, both calls
    // change the flag without changing the effective state, so nothing is recorded.
    child.SetActive(false);  // no flip: already inactive in the hierarchy
    child.SetActive(true);
    EXPECT_EQ(journal, (Journal{"child.OnDisable"}));
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"child.OnDisable", "child.OnEnable"}));
    EXPECT_TRUE(child.ActiveInHierarchy());

    // Within one frame, off and on again: each step runs at once, Start is not repeated.
    journal.clear();
    // The passes are run one by one instead of through Frame, so that the switch off and on falls
    // between Update and LateUpdate.
    World::Get().RunUpdate();
    parent.SetActive(false);
    parent.SetActive(true);
    World::Get().RunLateUpdate();
    EXPECT_EQ(journal, (Journal{"child.Update", "child.OnDisable", "child.OnEnable", "child.LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeWaitsForFirstActivationAndRunsEvenWhenDisabled) {
    GameObject& object = GameObject::Create("Sleeper");
    // Deactivated before the component is added, because on an active object AddComponent would
    // run Awake immediately.
    object.SetActive(false);
    auto& recorder = object.AddComponent<Recorder>(journal, "r");
    recorder.SetEnabled(false);
    EXPECT_TRUE(journal.empty());
    // Activating the object wakes the component although it is disabled. OnEnable needs both an
    // active object and an enabled component, so it waits for SetEnabled.
    object.SetActive(true);
    EXPECT_EQ(journal, (Journal{"r.Awake"}));
    EXPECT_FALSE(recorder.IsActiveAndEnabled());
    recorder.SetEnabled(true);
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable"}));
    EXPECT_TRUE(recorder.IsActiveAndEnabled());
}

TEST_F(LifecycleTest, DisabledBeforeFirstFrameStartsOnlyWhenEnabledAgain) {
    GameObject& object = GameObject::Create("Late");
    auto& recorder = object.AddComponent<Recorder>(journal, "r");
    // Awake and OnEnable have already run, but Start is still due, and the disabled recorder gets
    // neither Start nor Update from the next pass.
    recorder.SetEnabled(false);
    World::Get().RunUpdate();
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    recorder.SetEnabled(true);
    // The first pass runs the outstanding Start and then Update. The second runs Update alone,
    // because Start happens once.
    World::Get().RunUpdate();
    World::Get().RunUpdate();
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable", "r.Start", "r.Update",
                                "r.Update"}));
}

TEST_F(LifecycleTest, HookChangingAnotherObjectsActivitySeesConsistentState) {
    GameObject& target = GameObject::Create("Target");
    target.AddComponent<Recorder>(journal, "t");
    GameObject& trigger = GameObject::Create("Trigger");
    trigger.SetActive(false);
    // Added while the trigger is inactive, so OnEnable does not fire until the trigger is switched
    // on in the next line.
    trigger.AddComponent<Deactivator>(target);
    trigger.SetActive(true);
    EXPECT_FALSE(target.ActiveInHierarchy());
    EXPECT_EQ(journal, (Journal{"t.Awake", "t.OnEnable", "t.OnDisable"}));
}

TEST_F(LifecycleTest, ChildrenGoWithTheirDestroyedParentAndHandlesReadAsGone) {
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child", &root.GetTransform());
    auto& recorder = child.AddComponent<Recorder>(journal, "c");
    Handle<GameObject> rootHandle = root;
    Handle<GameObject> childHandle = child;
    Handle<Recorder> recorderHandle = recorder;
    // A handle converts to a handle of a base type and still compares equal to the original, since
    // both refer to the same component.
    Handle<Behaviour> asBase = recorderHandle;
    EXPECT_TRUE(asBase == recorderHandle);

    Destroy(root);
    Destroy(root);  // twice is harmless
    // A pending object still exists for its handles. They read as gone only after the flush.
    EXPECT_TRUE(rootHandle.Exists());
    EXPECT_TRUE(root.IsDestroyPending());
    World::Get().FlushDestroyed();
    EXPECT_FALSE(rootHandle.Exists());
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(recorderHandle.Get(), nullptr);
    EXPECT_FALSE(asBase.Exists());
    // These handles referred to different objects, yet they compare equal because a gone handle
    // counts as null whatever it used to point to.
    EXPECT_TRUE(rootHandle == childHandle);  // both gone
    EXPECT_EQ(SceneManager::GetActiveScene().GetObjectCount(), 0u);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"}));

    // A new object reusing the freed slot is not mistaken for the old one.
    GameObject& next = GameObject::Create("Next");
    EXPECT_FALSE(rootHandle.Exists());
    EXPECT_FALSE(childHandle.Exists());
    EXPECT_TRUE(Handle<GameObject>(next).Exists());
}

// A gone handle still answers Get() and the bool test quietly, but dereferencing it is the
// caller's mistake: it throws with the handle's type and what went wrong, instead of reading null.
TEST_F(LifecycleTest, DereferencingAGoneHandleThrowsNamingItsType) {
    GameObject& object = GameObject::Create("Target");
    Handle<Recorder> destroyed = object.AddComponent<Recorder>(journal, "r");
    Handle<GameObject> owner = object;
    // Takes effect within the call, so the handles are already gone without a FlushDestroyed.
    DestroyImmediate(object);
    // Never assigned, which the error must report as empty and not as an object that was
    // destroyed.
    const Handle<Recorder> empty;

    struct Case {
        const char* what;
        std::function<void()> use;
        const char* message;
    };
    const Case cases[] = {
        {"-> on a destroyed component", [&] { destroyed->IsEnabled(); },
         "Handle<SceneTest::Recorder>: dereferenced after"},
        {"* on a destroyed object", [&] { (*owner).GetName(); },
         "Handle<Engine::GameObject>: dereferenced after"},
        {"-> on an empty handle", [&] { empty->IsEnabled(); },
         "Handle<SceneTest::Recorder>: dereferenced while empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.use();
            ADD_FAILURE() << "no exception";
        } catch (const HandleError& error) {
            // Only the start of the message is fixed: the handle's type and whether the target was
            // destroyed or never set.
            EXPECT_THAT(error.what(), testing::StartsWith(c.message));
        }
    }
    EXPECT_EQ(destroyed.Get(), nullptr);
    EXPECT_FALSE(owner);
    EXPECT_FALSE(empty.Exists());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    GameObject& object = GameObject::Create("Holder");
    auto& recorder = object.AddComponent<Recorder>(journal, "r");
    Handle<Recorder> handle = recorder;
    Destroy(recorder);
    // Destroying a component is deferred in the same way as for objects, so lookups still find it
    // until the flush.
    EXPECT_NE(object.GetComponent<Recorder>(), nullptr);
    World::Get().FlushDestroyed();
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(Handle<GameObject>(object).Exists());
    // An object cannot lose its Transform alone, so the request is refused immediately and not at
    // the flush.
    EXPECT_THROW(Destroy(object.GetTransform()), std::invalid_argument);
}

TEST_F(LifecycleTest, OnlyBehavioursThatOverrideUpdateStayInTheUpdateList) {
    // Five behaviours without an Update override, against one recorder that has it. After two
    // frames the list must hold 1 entry, not 6.
    for (int i = 0; i < 5; ++i) GameObject::Create("q").AddComponent<Quiet>();
    GameObject::Create("r").AddComponent<Recorder>(journal, "r");
    Frame();
    Frame();
    EXPECT_EQ(World::Get().GetUpdateListSize(), 1u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Update"), 2);
}

TEST_F(LifecycleTest, AFailingUpdateIsLoggedAndTheOthersStillRun) {
    // Has to exist before the pass runs in order to catch what is logged there.
    LogCapture log;
    // Created ahead of the good one, so that the exception comes before the other behaviour's
    // turn.
    GameObject::Create("bad").AddComponent<Thrower>();
    GameObject::Create("good").AddComponent<Recorder>(journal, "good");
    World::Get().RunUpdate();
    EXPECT_TRUE(log.Contains("boom in Update"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "good.Update"), 1);
}

TEST_F(LifecycleTest, BuildScopeWakesComponentsAfterConfiguration) {
    {
        // While the scope is open, AddComponent wakes nothing. Its destructor at the closing brace
        // runs the held back Awake and OnEnable calls, which is why the block exists and the final
        // check stands after it.
        BuildScope scope;
        GameObject& a = GameObject::Create("A");
        a.AddComponent<Recorder>(journal, "a");
        GameObject& b = GameObject::Create("B", &a.GetTransform());
        b.AddComponent<Recorder>(journal, "b");
        // Switching off and on inside the scope leaves no trace: b is active when the scope ends,
        // so it gets a single OnEnable and no OnDisable.
        b.SetActive(false);
        b.SetActive(true);
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentLookupsByExactAndBaseType) {
    GameObject& root = GameObject::Create("Root");
    // Added before the recorder, so a lookup by the base type Behaviour returns this one.
    auto& quiet = root.AddComponent<Quiet>();
    auto& recorder = root.AddComponent<Recorder>(journal, "r");
    GameObject& child = GameObject::Create("Child", &root.GetTransform());
    auto& inactiveChild = child.AddComponent<Recorder>(journal, "c");
    child.SetActive(false);

    EXPECT_EQ(root.GetComponent<Recorder>(), &recorder);
    EXPECT_EQ(root.GetComponent<Behaviour>(), &quiet);  // first in order that is a Behaviour
    EXPECT_EQ(root.GetComponent<Transform>(), &root.GetTransform());
    // The Transform is a component but not a Behaviour, so two are found, not three.
    EXPECT_EQ(root.GetComponents<Behaviour>().size(), 2u);
    // Objects that are inactive in the hierarchy are skipped unless true is passed, so the child's
    // recorder counts only in the second search.
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(child.GetComponentInChildren<Recorder>(), nullptr);  // inactive, itself included
    EXPECT_EQ(child.GetComponentInChildren<Recorder>(true), &inactiveChild);
    // The search goes upwards from the child and finds the component on its parent, even though
    // the child is inactive.
    EXPECT_EQ(child.GetComponentInParent<Quiet>(), &quiet);
    EXPECT_EQ(inactiveChild.GetComponentInParent<Thrower>(), nullptr);
    EXPECT_EQ(&inactiveChild.GetTransform(), &child.GetTransform());
    EXPECT_EQ(inactiveChild.GetName(), "Child");  // components are named after their object
}

namespace {

// In its Update: hides one object, destroys another at once and shows a third.
class Meddler : public Behaviour {
public:
    GameObject* hide = nullptr;
    GameObject* kill = nullptr;
    GameObject* show = nullptr;

protected:
    // Each change hits the update list while the pass is walking it, so the pass must cope with
    // entries that leave, vanish or join.
    void Update() override {
        if (hide) hide->SetActive(false);
        if (kill) DestroyImmediate(*kill);
        if (show) show->SetActive(true);
        // Cleared so that the changes happen once. The killed object is already freed, and a later
        // pass would otherwise use a dangling pointer.
        hide = kill = show = nullptr;
    }
};

}  // namespace

TEST_F(LifecycleTest, ChangesDuringTheUpdatePassTakeEffectSafely) {
    GameObject& meddlerObject = GameObject::Create("Meddler");
    // Created first, so its Update comes before those of the hidden and killed recorders and the
    // changes reach them while they are still waiting for their turn.
    auto& meddler = meddlerObject.AddComponent<Meddler>();
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.AddComponent<Recorder>(journal, "hidden");
    GameObject& killed = GameObject::Create("Killed");
    killed.AddComponent<Recorder>(journal, "killed");
    GameObject& shown = GameObject::Create("Shown");
    shown.AddComponent<Recorder>(journal, "shown");
    // Uses up the Start calls and gets everyone listed. The meddler's pointers are still null, so
    // it changes nothing yet.
    World::Get().RunUpdate();  // everyone started and updated once
    shown.SetActive(false);
    journal.clear();

    meddler.hide = &hidden;
    meddler.kill = &killed;
    meddler.show = &shown;
    World::Get().RunUpdate();
    // Hidden and killed get no Update after the change; shown joins from the next pass.
    EXPECT_EQ(journal,
              (Journal{"hidden.OnDisable", "killed.OnDisable", "killed.OnDestroy", "shown.OnEnable"}));
    journal.clear();
    World::Get().RunUpdate();
    EXPECT_EQ(journal, (Journal{"shown.Update"}));
    // The hidden recorder has left the list too, not merely been skipped, and the killed one is
    // gone.
    EXPECT_EQ(World::Get().GetUpdateListSize(), 2u);  // meddler and shown
}
