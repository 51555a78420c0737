/*
 * Checks that Instantiate turns a live object or component into an independent copy, and that
 * GameObject::Find resolves paths from root objects. The cloning tests build a small tree, clone
 * it and compare the copy with its source. Rig carries the central check: its fields are copied
 * first, then OnCloned swaps its inner references for the copy's own, and only then does Awake
 * run. NotCopyable supplies the failing case, where the scene must end with as many objects as it
 * had before.
 */
#include "SceneTestSupport.h"

#include "engine/scene/Prefabs.h"

#include <memory>

using namespace Engine;

namespace {

class CloneTest : public SceneTest::WorldFixture {};

// Holds references into its own tree and one outside it, the way views hold their parts.
class Rig : public Behaviour {
public:
    Transform* muzzle = nullptr;  // inside the tree
    Handle<GameObject> trail;     // inside the tree
    Transform* target = nullptr;  // outside the tree: stays
    int awakeCount = 0;
    int value = 0;

    // Runs on the copy while its fields still hold the original's references. Remap returns the
    // counterpart for something inside the cloned tree and gives back anything outside it
    // unchanged, so every reference can go through it without first asking where it points.
    void OnCloned(const CloneMap& map) override {
        muzzle = map.Remap(muzzle);
        trail = map.Remap(trail);
        target = map.Remap(target);
    }

protected:
    void Awake() override {
        ++awakeCount;
        // The copy wakes with its references already pointing into itself.
        if (muzzle) {
            // An original Rig wakes inside AddComponent, before a test can set muzzle, so this
            // check applies to copies. It would fail if Awake came before OnCloned, since muzzle
            // would still point into the original tree.
            EXPECT_TRUE(muzzle->IsChildOf(GetTransform()));
        }
    }
};

// Can be default constructed, so AddComponent accepts it, but the deleted copy constructor leaves
// Instantiate no way to duplicate it.
class NotCopyable : public Component {
public:
    NotCopyable() = default;
    NotCopyable(const NotCopyable&) = delete;
    std::unique_ptr<int> owned;
};

}  // namespace

TEST_F(CloneTest, CopiesTheTreeAndRemapsInnerReferences) {
    GameObject& target = GameObject::Create("Target");
    GameObject& original = GameObject::Create("Gun");
    original.GetTransform().SetPosition({3, 0, 0});
    original.SetLayer(4);
    GameObject& barrel = GameObject::Create("Barrel", &original.GetTransform());
    GameObject& muzzle = GameObject::Create("Muzzle", &barrel.GetTransform());
    muzzle.GetTransform().SetLocalPosition({0, 0, 2});
    GameObject& trail = GameObject::Create("Trail", &original.GetTransform());
    trail.SetActive(false);
    // The object is active, so Awake runs within this call and awakeCount is 1 before the
    // references below are set.
    auto& rig = original.AddComponent<Rig>();
    rig.muzzle = &muzzle.GetTransform();
    rig.trail = trail;
    rig.target = &target.GetTransform();
    rig.value = 42;

    // No parent is given, so the copy becomes a root, and it keeps the source's name, layer and
    // placement.
    GameObject& copy = Instantiate(original);
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copy.GetName(), "Gun");
    EXPECT_EQ(copy.GetLayer(), 4);
    EXPECT_EQ(copy.GetTransform().GetParent(), nullptr);
    EXPECT_FLOAT_EQ(copy.GetTransform().GetPosition().x, 3.0f);  // original's world placement
    ASSERT_NE(copy.GetTransform().Find("Barrel/Muzzle"), nullptr);
    EXPECT_FALSE(copy.GetTransform().Find("Trail")->GetGameObject().ActiveSelf());

    Rig* copied = copy.GetComponent<Rig>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &rig);
    EXPECT_EQ(copied->value, 42);
    EXPECT_EQ(copied->muzzle, copy.GetTransform().Find("Barrel/Muzzle"));
    EXPECT_EQ(copied->trail.Get(), &copy.GetTransform().Find("Trail")->GetGameObject());
    EXPECT_EQ(copied->target, &target.GetTransform());
    // The original woke once, so the copy starts from a copied 1 and its own Awake makes it 2.
    EXPECT_EQ(copied->awakeCount, rig.awakeCount + 1);  // copied field, then its own Awake
    EXPECT_EQ(rig.muzzle, &muzzle.GetTransform());      // the original is untouched
}

TEST_F(CloneTest, UnderAParentKeepsLocalPlacementAndAtAPositionTakesIt) {
    GameObject& original = GameObject::Create("Bullet");
    original.GetTransform().SetLocalPosition({1, 2, 3});
    GameObject& holder = GameObject::Create("Holder");
    holder.GetTransform().SetPosition({10, 0, 0});

    GameObject& underParent = Instantiate(original, &holder.GetTransform());
    EXPECT_EQ(underParent.GetTransform().GetParent(), &holder.GetTransform());
    // The local x of 1 is kept under a holder at x 10, which gives a world x of 11.
    EXPECT_FLOAT_EQ(underParent.GetTransform().GetPosition().x, 11.0f);

    // The position passed here is in world space even though a parent is given. World x 0 under a
    // holder at x 10 therefore reads as local x -10. The quaternion takes w first, so (1, 0, 0, 0)
    // is no rotation.
    GameObject& placed =
        Instantiate(original, glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0), &holder.GetTransform());
    EXPECT_FLOAT_EQ(placed.GetTransform().GetPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(placed.GetTransform().GetLocalPosition().x, -10.0f);
}

TEST_F(CloneTest, AnInactiveTemplateGivesAnAsleepCopy) {
    GameObject& original = GameObject::Create("Template");
    // Must come before AddComponent, otherwise the original would wake at once and the copy would
    // inherit an awakeCount of 1.
    original.SetActive(false);
    original.AddComponent<Rig>();
    GameObject& copy = Instantiate(original);
    // The copy takes over the inactive state as well, so its Awake waits for the SetActive call
    // below.
    EXPECT_EQ(copy.GetComponent<Rig>()->awakeCount, 0);
    copy.SetActive(true);
    EXPECT_EQ(copy.GetComponent<Rig>()->awakeCount, 1);
}

TEST_F(CloneTest, ANonCopyableComponentFailsCleanly) {
    GameObject& original = GameObject::Create("Odd");
    // The component sits on a child, so the failure comes below the root, and the message has to
    // name the child and not the object passed to Instantiate.
    GameObject::Create("Child", &original.GetTransform()).AddComponent<NotCopyable>();
    // Counted after the source tree is complete, so any object left over from the failed clone
    // would raise the number.
    const std::size_t before = SceneManager::GetActiveScene().GetObjectCount();
    try {
        Instantiate(original);
        FAIL() << "expected a throw";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("NotCopyable"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("'Child'"), std::string::npos) << error.what();
    }
    EXPECT_EQ(SceneManager::GetActiveScene().GetObjectCount(), before);  // no half copy left
}

TEST_F(CloneTest, InstantiatingAComponentTemplateReturnsTheCopysComponent) {
    GameObject& slot = GameObject::Create("SlotTemplate");
    GameObject::Create("Icon", &slot.GetTransform());
    auto& rig = GameObject::Create("Frame", &slot.GetTransform()).AddComponent<Rig>();
    rig.value = 7;
    Transform& container = GameObject::Create("Container").GetTransform();
    // Given a component, Instantiate clones the object that carries it and returns the matching
    // component of the copy. The object lands directly under the container, without the slot or
    // the icon beside it.
    Rig& copy = Instantiate(rig, &container);
    EXPECT_NE(&copy, &rig);
    EXPECT_EQ(copy.value, 7);
    // The whole object carrying the template component is copied, not its root.
    EXPECT_EQ(copy.GetTransform().GetParent(), &container);
    EXPECT_EQ(copy.GetGameObject().GetName(), "Frame");
}

TEST_F(CloneTest, FindLooksUpRootObjectsAndPathsAcrossLoadedScenes) {
    GameObject& view = GameObject::Create("GameView");
    GameObject& hud = GameObject::Create("Hud", &view.GetTransform());
    GameObject& joystick = GameObject::Create("Joystick", &hud.GetTransform());
    // Hiding the middle object shows that a path lookup passes through inactive objects and still
    // reaches what is below them.
    hud.SetActive(false);
    EXPECT_EQ(GameObject::Find("GameView"), &view);
    EXPECT_EQ(GameObject::Find("GameView/Hud/Joystick"), &joystick);
    EXPECT_EQ(GameObject::Find("Hud"), nullptr);  // not a root
    EXPECT_EQ(GameObject::Find("GameView/Nothing"), nullptr);
}
