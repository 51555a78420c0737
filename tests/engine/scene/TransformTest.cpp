/*
 * Checks the geometry and the hierarchy of Transform, and the free functions of Rotation, against
 * values worked out by hand. Positions and axes are compared by component with a tolerance,
 * rotations through their dot product, and child order through lists of names. The hierarchy tests
 * also cover what a parent change does beyond the maths: which placement is kept, whether change
 * counts rise, and whether hooks fire at once. No test here runs a frame, so each expected effect
 * must be there when the call returns.
 */
#include "SceneTestSupport.h"

#include "engine/scene/Rotation.h"

#include <glm/gtc/quaternion.hpp>

using namespace Engine;

namespace {

class TransformTest : public SceneTest::WorldFixture {};

// Checks each axis separately. Callers that compare angles in degrees pass the wider 1e-2.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation (q and -q are the same turn).
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, so 1
    // and -1 both mean no difference. A tolerance of 1e-4 on that cosine still admits a turn of
    // about 1.6 degrees.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-4f);
}

std::vector<std::string> ChildNames(const Transform& parent) {
    std::vector<std::string> names;
    for (const Transform* child : parent.GetChildren()) names.push_back(child->GetGameObject().GetName());
    return names;
}

}  // namespace

TEST_F(TransformTest, LeftHandedAxesAndEulerDegrees) {
    Transform& node = GameObject::Create("Node").GetTransform();
    ExpectNear(node.Forward(), {0, 0, 1});
    node.SetEulerAngles({0, 90, 0});  // yaw turns +Z toward +X
    ExpectNear(node.Forward(), {1, 0, 0});
    // With yaw 90, +X turns to -Z, which fits up x forward = (0,1,0) x (1,0,0) = (0,0,-1).
    ExpectNear(node.Right(), {0, 0, -1});
    node.SetEulerAngles({90, 0, 0});  // positive pitch tips forward down
    ExpectNear(node.Forward(), {0, -1, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0},     {10, 20, 30},  {45, 180, 0},
                               {350, 90, 15}, {0, 270, 180}, {80, 5, 300}};
    Transform& node = GameObject::Create("Node").GetTransform();
    for (const glm::vec3& degrees : cases) {
        SCOPED_TRACE(testing::Message() << degrees.x << "," << degrees.y << "," << degrees.z);
        node.SetLocalEulerAngles(degrees);
        const glm::vec3 back = node.GetLocalEulerAngles();
        // Compare as rotations: several angle triples name one rotation.
        Transform& probe = GameObject::Create("Probe").GetTransform();
        probe.SetLocalEulerAngles(back);
        ExpectSameRotation(probe.GetLocalRotation(), node.GetLocalRotation());
        // Angles come back in [0, 360), so a full turn must be reported as 0 and a negative angle
        // as its positive equal, such as 350 for -10.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
        }
        // Of the cases above only {350, 90, 15} is skipped here; it is checked as a rotation
        // alone.
        if (degrees.x < 90) ExpectNear(back, degrees, 1e-2f);  // unique outside the poles
    }
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacementAsAsked) {
    GameObject& parentObject = GameObject::Create("Parent");
    Transform& parent = parentObject.GetTransform();
    // Position, yaw and scale all differ from the defaults, so leaving any of them out of the
    // conversion gives wrong numbers below.
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});

    struct Case {
        bool worldPositionStays;
        glm::vec3 expectedWorldPosition;
        glm::vec3 expectedLocalPosition;
        glm::vec3 expectedLossyScale;
    };
    // The child sits at world (1, 2, 3) unrotated with scale 1 before it moves.
    const Case cases[] = {
        // World kept: local = parent^-1 * world. Parent yaw 90 maps local +Z to world +X.
        {true, {1, 2, 3}, {-1.5f, 1.0f, -4.5f}, {1, 1, 1}},
        // Local kept: the old world values become the local ones.
        {false, {16, 4, -2}, {1, 2, 3}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldPositionStays ? "world stays" : "local stays");
        Transform& child = GameObject::Create("Child").GetTransform();
        child.SetPosition({1, 2, 3});
        child.SetParent(&parent, c.worldPositionStays);
        EXPECT_EQ(child.GetParent(), &parent);
        // Local kept, traced: (1,2,3) scaled by 2 is (2,4,6), yaw 90 turns that into (6,4,-2), and
        // adding the parent's (10,0,0) gives (16,4,-2).
        ExpectNear(child.GetPosition(), c.expectedWorldPosition);
        // World kept, traced: (1,2,3) minus (10,0,0) is (-9,2,3), turning back by 90 gives
        // (-3,2,-9), and halving for the scale gives (-1.5,1,-4.5).
        ExpectNear(child.GetLocalPosition(), c.expectedLocalPosition);
        // Keeping the world scale at 1 under a parent of scale 2 needs a local scale of 0.5;
        // keeping the local scale of 1 doubles the world one.
        ExpectNear(child.GetLossyScale(), c.expectedLossyScale);
        if (c.worldPositionStays) {
            ExpectSameRotation(child.GetRotation(), glm::quat(1, 0, 0, 0));
            // The local yaw has to cancel the parent's 90, and -90 is reported as 270.
            ExpectNear(child.GetLocalEulerAngles(), {0, 270, 0}, 1e-2f);
        } else {
            ExpectSameRotation(child.GetRotation(), parent.GetRotation());
        }
        // And back to the root keeping the world placement.
        const glm::vec3 world = child.GetPosition();
        child.SetParent(nullptr, true);
        ExpectNear(child.GetPosition(), world);
        ExpectNear(child.GetLocalPosition(), world);
    }
}

TEST_F(TransformTest, WorldMatrixFollowsParentChangesAndCountsThem) {
    Transform& root = GameObject::Create("Root").GetTransform();
    Transform& child = GameObject::Create("Child", &root).GetTransform();
    Transform& grandChild = GameObject::Create("GrandChild", &child).GetTransform();
    grandChild.SetLocalPosition({0, 0, 1});
    // Reading the position before the root changes matters: a world matrix cached here must not be
    // used again afterwards.
    ExpectNear(grandChild.GetPosition(), {0, 0, 1});
    const std::uint64_t seen = grandChild.GetChangeCount();

    root.SetLocalEulerAngles({0, 90, 0});
    root.SetLocalPosition({5, 0, 0});
    // Only the root was touched, two levels up. The test asks for a higher count, not for one step
    // per change.
    EXPECT_GT(grandChild.GetChangeCount(), seen);
    // The local offset (0,0,1) turns to (1,0,0) under the root's yaw, and the root's x of 5 makes
    // it 6.
    ExpectNear(grandChild.GetPosition(), {6, 0, 0});
    ExpectNear(grandChild.TransformPoint({0, 0, 1}), {7, 0, 0});
    ExpectNear(grandChild.InverseTransformPoint({7, 0, 0}), {0, 0, 1});
    // A direction takes the rotation but not the position, hence 1 and not 7.
    ExpectNear(grandChild.TransformDirection({0, 0, 1}), {1, 0, 0});
    const std::uint64_t after = grandChild.GetChangeCount();
    (void)grandChild.GetLocalToWorldMatrix();
    EXPECT_EQ(grandChild.GetChangeCount(), after);  // reading changes nothing
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform& eye = GameObject::Create("Eye").GetTransform();
    eye.SetPosition({1, 1, 1});
    const glm::vec3 targets[] = {{1, 1, 5}, {4, 1, 1}, {-3, 5, 2}, {1, 10, 1}};  // the last looks straight up
    for (const glm::vec3& target : targets) {
        eye.LookAt(target);
        ExpectNear(eye.Forward(), glm::normalize(target - glm::vec3(1, 1, 1)));
        // Looking straight up makes forward parallel to the usual up vector. Their cross product
        // is then zero, and normalising it would give NaN.
        EXPECT_FALSE(std::isnan(eye.Up().x));
    }
    eye.LookAt({4, 1, 1});
    ExpectNear(eye.Up(), {0, 1, 0});
    const glm::quat before = eye.GetRotation();
    eye.LookAt(eye.GetPosition());  // no direction: unchanged
    ExpectSameRotation(eye.GetRotation(), before);
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    Transform& parent = GameObject::Create("Parent").GetTransform();
    for (const char* name : {"A", "B", "C", "D"}) GameObject::Create(name, &parent);
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"A", "B", "C", "D"}));

    Transform& d = parent.GetChild(3);
    // The index is the place after the move: D is taken out and put back at 1, and B and C shift
    // up by one.
    d.SetSiblingIndex(1);
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"A", "D", "B", "C"}));
    EXPECT_EQ(d.GetSiblingIndex(), 1u);
    parent.GetChild(0).SetAsLastSibling();
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"D", "B", "C", "A"}));
    parent.GetChild(2).SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"D", "B", "A", "C"}));
    parent.GetChild(3).SetAsFirstSibling();
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"C", "D", "B", "A"}));
    // Unlike SetSiblingIndex, reading does not clamp: with four children, index 4 is already out
    // of range.
    EXPECT_THROW(parent.GetChild(4), std::out_of_range);

    // Child 1 is D after the moves above, which is why the path below starts with D.
    GameObject::Create("Hand", &parent.GetChild(1));
    EXPECT_EQ(parent.Find("D/Hand"), parent.Find("D")->Find("Hand"));
    // Needed beside the comparison above, which two null results would also satisfy.
    EXPECT_NE(parent.Find("D/Hand"), nullptr);
    EXPECT_EQ(parent.Find("D/Foot"), nullptr);
    EXPECT_EQ(parent.Find("Hand"), nullptr);  // only direct children by name

    // Root objects keep their order too.
    std::vector<std::string> roots;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        roots.push_back(root->GetName());
    EXPECT_EQ(roots, (std::vector<std::string>{"Parent"}));
}

TEST_F(TransformTest, ReparentingUnderItsOwnDescendantIsRefused) {
    Transform& root = GameObject::Create("Root").GetTransform();
    Transform& child = GameObject::Create("Child", &root).GetTransform();
    // Either of these two calls would close a cycle in the hierarchy. The parents checked
    // afterwards show that a refused call changes neither link.
    EXPECT_THROW(root.SetParent(&child), std::invalid_argument);
    EXPECT_THROW(root.SetParent(&root), std::invalid_argument);
    EXPECT_EQ(child.GetParent(), &root);
    EXPECT_EQ(root.GetParent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesAtOnce) {
    std::vector<std::string> journal;
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    GameObject& view = GameObject::Create("View");
    view.AddComponent<SceneTest::Recorder>(journal, "v");
    view.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_FALSE(view.ActiveInHierarchy());
    view.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(view.ActiveInHierarchy());
    // Each parent change triggers its hook within the call. Awake appears once only, as going
    // inactive and back repeats just the enable pair.
    EXPECT_EQ(journal, (std::vector<std::string>{"v.Awake", "v.OnEnable", "v.OnDisable", "v.OnEnable"}));
    World::Get().Reset();  // its hooks write to the journal, which goes with this scope
}

TEST(RotationTest, LookRotationAngleAndRotateTowards) {
    const glm::vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {-1, 0.5f, -2}, {0, 1, 0}, {0, -1, 0}};
    for (const glm::vec3& direction : directions) {
        const glm::quat look = Rotation::LookRotation(direction);
        // The third direction is not of unit length, so the expected vector is normalised. The
        // last two run along the up axis, where the sideways axis needs a fallback.
        ExpectNear(look * glm::vec3(0, 0, 1), glm::normalize(direction));
    }
    // A zero vector names no direction and yields the identity.
    ExpectSameRotation(Rotation::LookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0));

    const glm::quat from = Rotation::Euler(0, 0, 0);
    const glm::quat to = Rotation::Euler(0, 90, 0);
    EXPECT_NEAR(Rotation::Angle(from, to), 90.0f, 1e-3f);
    EXPECT_NEAR(Rotation::Angle(to, -to), 0.0f, 1e-6f);  // the same turn
    const glm::quat step = Rotation::RotateTowards(from, to, 30.0f);
    EXPECT_NEAR(Rotation::Angle(from, step), 30.0f, 1e-2f);
    // Angle has no sign and would accept a step of 30 degrees the wrong way; the yaw shows that it
    // goes towards the target.
    EXPECT_NEAR(Rotation::EulerAngles(step).y, 30.0f, 1e-2f);
    ExpectSameRotation(Rotation::RotateTowards(from, to, 200.0f), to);  // no overshoot

    // Each pair is {from, to}, and the result is to - from brought into (-180, 180]. From 350 to
    // 10 is -340 + 360 = 20; from 180 to 0 is -180, which becomes 180; from -720 to 90 is 810 -
    // 720 = 90.
    const std::pair<glm::vec2, float> deltas[] = {{{10, 30}, 20},  {{350, 10}, 20}, {{10, 350}, -20},
                                                  {{0, 180}, 180}, {{180, 0}, 180}, {{-720, 90}, 90}};
    for (const auto& [angles, expected] : deltas)
        EXPECT_NEAR(Rotation::DeltaAngle(angles.x, angles.y), expected, 1e-4f);
}
