// The template factories: every shipped description builds its whole tree, a template's agent
// is off, a copy of a template points into its own tree, and walks are paced to their speeds.

#include "LevelTestSupport.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/base/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/WorldBar.h"
#include "game/config/EnemyConfig.h"
#include "game/level/enemy/EnemyView.h"
#include "game/level/healthbar/HealthBarView.h"
#include "game/level/player/PlayerView.h"
#include "game/level/unit/UnitPhysicsView.h"
#include "game/level/weapon/BulletView.h"
#include "game/level/weapon/WeaponView.h"
#include "game/prefabs/WalkPace.h"

#include <glm/glm.hpp>

#include <utility>

using namespace Game::Level;
using Game::Config::PrefabCatalog;

namespace {

// Builds templates by name through Engine::Instantiate and checks the resulting object trees
// through their view components. The two static helpers carry the shared checks: one decides
// whether a part belongs to a tree, the other applies that to the parts that characters and
// enemies have in common. The tests use them on freshly built units and on a copy of a unit, where
// a reference still pointing into the source tree would show. The last test plays the walk
// animation step by step and measures how far a foot drifts over the ground.
class PrefabFactoriesTest : public LevelTest::UnitFixture {
protected:
    // Climbs from the part through its parents until it meets the root, so a part on the root
    // itself counts as inside. The part must not be null.
    static bool Inside(const Engine::Component* part, const Engine::GameObject& root) {
        for (const Engine::Transform* node = &part->GetTransform(); node; node = node->GetParent())
            if (node == &root.GetTransform()) return true;
        return false;
    }
    // The null checks come first because Inside and the later lines dereference these parts. A
    // failed ASSERT leaves just this helper; the calling test goes on with its next statement.
    static void ExpectUnitParts(const Unit::AnimationUnitView& view, const Engine::GameObject& root) {
        ASSERT_NE(view.Animator(), nullptr);
        ASSERT_NE(view.NavAgent(), nullptr);
        ASSERT_NE(view.HealthBar(), nullptr);
        ASSERT_NE(view.BloodEffect(), nullptr);
        ASSERT_NE(view.PhysicsView(), nullptr);
        // The element type is spelled out because the parts are pointers to different classes,
        // from which no common list type could be deduced.
        for (const Engine::Component* part : std::initializer_list<const Engine::Component*>{
                 view.Animator(), view.NavAgent(), view.HealthBar(), view.BloodEffect(), view.PhysicsView()})
            EXPECT_TRUE(Inside(part, root)) << root.GetName() << ": a part outside its own tree";
        EXPECT_FALSE(view.NavAgent()->IsEnabled()) << root.GetName() << ": a template's agent is off";
        EXPECT_FALSE(view.PhysicsView()->RigidBodies().empty()) << root.GetName() << ": no ragdoll";
        EXPECT_FALSE(view.PhysicsView()->RigidBodiesAddForce().empty());
    }
};

}  // namespace

TEST_F(PrefabFactoriesTest, EveryShippedDescriptionBuildsItsWholeTreeWithoutAWarning) {
    // Spans the four loops, so a warning from a template of any of these kinds fails the check at
    // the end.
    Engine::LogCapture log;
    for (const std::string& name : PrefabCatalog::Names(PrefabCatalog::kCharacter)) {
        Engine::GameObject& root = Engine::Instantiate(name);
        auto* view = root.GetComponent<Player::PlayerView>();
        ASSERT_NE(view, nullptr) << name;
        ExpectUnitParts(*view, root);
        // Must stop the test on null, since the next line goes through the node to its object's
        // name.
        ASSERT_NE(view->WeaponNode(), nullptr);
        EXPECT_EQ(view->WeaponNode()->GetGameObject().GetName(), "WeaponSocket");
        EXPECT_NE(view->RangeLine(), nullptr);
        EXPECT_NE(view->HitedClip, nullptr);
        EXPECT_EQ(view->Animator()->GetLayerCount(), 2) << "OneHanded and TwoHanded";
    }
    for (const std::string& name : PrefabCatalog::Names(PrefabCatalog::kEnemy)) {
        Engine::GameObject& root = Engine::Instantiate(name);
        auto* view = root.GetComponent<Enemy::EnemyView>();
        ASSERT_NE(view, nullptr) << name;
        ExpectUnitParts(*view, root);
        EXPECT_EQ(view->AimNode()->GetGameObject().GetName(), "AimPoint");
        EXPECT_EQ(view->LocalTransform()->GetGameObject().GetName(), "Model");
        EXPECT_GT(view->Config().Health, 0);
        // Exact float equality is meant: the agent is expected to carry the configured walk speed
        // unchanged.
        EXPECT_EQ(view->NavAgent()->GetSpeed(), view->Config().WalkSpeed);
    }
    for (const std::string& name : PrefabCatalog::Names(PrefabCatalog::kWeapon)) {
        Engine::GameObject& root = Engine::Instantiate(name);
        auto* view = root.GetComponent<Weapon::WeaponView>();
        ASSERT_NE(view, nullptr) << name;
        EXPECT_EQ(view->BulletNode()->GetGameObject().GetName(), "Muzzle");
        EXPECT_NE(view->MuzzleFlash(), nullptr);
        EXPECT_NE(view->FireClip(), nullptr);
        EXPECT_NE(view->ReloadClip(), nullptr);
    }
    for (const std::string& name : PrefabCatalog::Names(PrefabCatalog::kBullet)) {
        Engine::GameObject& root = Engine::Instantiate(name);
        auto* view = root.GetComponent<Weapon::BulletView>();
        ASSERT_NE(view, nullptr) << name;
        ASSERT_NE(view->Trail(), nullptr);
        // Hiding and showing are read from the active flag of the trail's own object, in both
        // directions, so a call that does nothing fails one of the two checks.
        view->HideTrail();
        EXPECT_FALSE(view->Trail()->GetGameObject().ActiveSelf());
        view->ShowTrail();
        EXPECT_TRUE(view->Trail()->GetGameObject().ActiveSelf());
    }
    // The message calls front() on the list, which is fine because gtest evaluates the streamed
    // part only on failure, when the list has an entry.
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Warning).empty()) << log.Texts(Engine::LogLevel::Warning).front();
}

TEST_F(PrefabFactoriesTest, TheDeathPushComesFromTheDescription) {
    Engine::GameObject& zombie = Engine::Instantiate("ZombieHeavy");
    const Unit::UnitPhysicsView& physics = *zombie.GetComponent<Enemy::EnemyView>()->PhysicsView();
    // The expected values are read from the description itself, so retuning the push does not
    // break the test; the sign check below is the one fixed demand.
    const auto& push = Engine::Prefabs::Get("ZombieHeavy").Data.at("DeathPush");
    EXPECT_EQ(physics.kThrustY(), push.at("ThrustY").get<float>());
    EXPECT_EQ(physics.kThrustZ(), push.at("ThrustZ").get<float>());
    EXPECT_LT(physics.kThrustZ(), 0.0f) << "thrown backwards";
}

TEST_F(PrefabFactoriesTest, ACopyOfATemplatePointsIntoItsOwnTree) {
    Engine::GameObject& original = Engine::Instantiate("ZombieWalker");
    // Puts the source in the state of an inactive template before copying; the copy is then
    // switched on explicitly.
    original.SetActive(false);
    Engine::GameObject& copy = Engine::Instantiate(original);
    copy.SetActive(true);
    const auto& view = *copy.GetComponent<Enemy::EnemyView>();
    // The source is not an ancestor of the copy, so a pointer still aimed at the source's parts
    // fails the Inside checks.
    ExpectUnitParts(view, copy);
    EXPECT_TRUE(Inside(view.AimNode(), copy));
    EXPECT_TRUE(Inside(view.LocalTransform(), copy));
    // The bar and its fill image are references one and two steps further in, which the shared
    // helper does not follow.
    EXPECT_TRUE(Inside(view.HealthBar()->Bar(), copy));
    EXPECT_TRUE(Inside(&view.HealthBar()->Bar()->GetFillImage(), copy));
}

// Played at its paced rate while the unit moves at its configured speed, each backward sweep of
// a foot under the body covers no ground in the world: the feet do not slide.
TEST_F(PrefabFactoriesTest, WalksArePacedToTheUnitsSpeedSoFeetDoNotSlide) {
    struct Case {
        const char* prefab;
        float speed;
    };
    // These speeds move the body in the loop below and are written out here, so changing a unit's
    // configured speed means changing its row too.
    const Case cases[] = {{"SurvivorRanger", 6.0f},
                          {"ZombieWalker", 2.2f},
                          {"ZombieRunner", 4.6f},
                          {"ZombieHeavy", 1.5f},
                          {"ZombieSmall", 3.4f}};
    for (const Case& c : cases) {
        Engine::GameObject& unit = Engine::Instantiate(c.prefab);
        auto& view = *unit.GetComponent<Unit::AnimationUnitView>();
        view.PlayAnimation(Unit::AnimationClipType::Walk, 0, 0.0f);
        Engine::Transform* foot = nullptr;
        // Depth-first search by name with an explicit stack; it ends at the first "Foot_L" found.
        std::vector<Engine::Transform*> stack{&unit.GetTransform()};
        while (!stack.empty() && !foot) {
            Engine::Transform* node = stack.back();
            stack.pop_back();
            if (node->GetGameObject().GetName() == "Foot_L") foot = node;
            for (Engine::Transform* child : node->GetChildren()) stack.push_back(child);
        }
        ASSERT_NE(foot, nullptr) << c.prefab;
        // Three seconds of walking forward at the unit's speed. A sweep runs from the foot's
        // farthest reach ahead of the body to its farthest behind.
        const float dt = 1.0f / 240.0f;
        // Units write only the bones that carry something each frame; the foot is read here.
        auto relative = [&] {
            view.Animator()->WriteAllBones();
            return foot->GetPosition().z - unit.GetTransform().GetPosition().z;
        };
        // The order of the initialisers matters: relative() writes the bones, and the world
        // position read next depends on that.
        float previous = relative(), sweepStartWorld = foot->GetPosition().z, sweepStartRoot = 0.0f;
        // The walk may start inside a sweep: the first one is not counted.
        bool sweeping = false, first = true;
        int sweeps = 0;
        float totalCovered = 0.0f, totalSlid = 0.0f;
        for (int i = 0; i < 720; ++i) {
            // Body and animation both advance before the foot is measured, so the two belong to
            // the same instant. At 6 m/s one step moves the body 0.025 m.
            unit.GetTransform().SetPosition(unit.GetTransform().GetPosition() +
                                            glm::vec3(0, 0, c.speed * dt));
            view.Animator()->Advance(dt);
            const float now = relative();
            const bool back = now < previous;
            // A sweep starts when the foot begins to move back relative to the body, and ends when
            // it moves forward again. The empty branch swallows the first ending: exchange runs
            // only when a sweep has ended, returns true once and clears the flag, so later endings
            // reach the branch that measures.
            if (back && !sweeping) {
                sweepStartWorld = foot->GetPosition().z;
                sweepStartRoot = unit.GetTransform().GetPosition().z;
            } else if (!back && sweeping && std::exchange(first, false)) {
            } else if (!back && sweeping) {
                const float covered = unit.GetTransform().GetPosition().z - sweepStartRoot;
                // The foot's world position is the body's plus the relative one. If the body walks
                // 0.8 m while the foot goes from 0.4 ahead to 0.4 behind, the two cancel and the
                // slide is 0.
                const float slid = foot->GetPosition().z - sweepStartWorld;
                // A stride, not a wobble between keys. The zombies drag one leg, so one rate cannot fit both
                // feet exactly: the left slides up to a sixth over a walk, a third in one stride.
                if (covered > 0.3f) {
                    // For a stride of 0.9 m the foot may drift less than 0.27 m, in either
                    // direction.
                    EXPECT_LT(std::abs(slid), 0.3f * covered)
                        << c.prefab << ": the foot slid " << slid << " m while the unit walked " << covered
                        << " m";
                    ++sweeps;
                }
                // Short sweeps are left out of the per-stride check but do count in the totals.
                totalCovered += covered;
                totalSlid += slid;
            }
            sweeping = back;
            previous = now;
        }
        // Guards against passing without measuring anything, since the stride check sits inside a
        // condition.
        EXPECT_GE(sweeps, 2) << c.prefab << ": the walk never swept its foot back";
        // Slides are summed with their signs, so drift forward in one sweep offsets drift back in
        // another; what remains is a steady mismatch between pace and speed.
        EXPECT_LT(std::abs(totalSlid), 0.15f * totalCovered) << c.prefab << ": over all sweeps the foot slid "
                                                             << totalSlid << " m of " << totalCovered << " m";
    }
}
