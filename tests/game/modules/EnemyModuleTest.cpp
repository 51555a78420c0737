// Enemy spawning: the opening enemies and the first timed one, the interval, the ring of
// sub-enemies around the character (on the mesh even at the level's edge), bodies removed 5 s
// after death, the freeze at the end of the level and the tear-down.

#include "LevelPlayFixture.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/ComponentPoolFactory.h"
#include "game/level/player/PlayerView.h"
#include "game/level/unit/UnitPhysicsView.h"
#include "game/modules/EnemyModule.h"

#include <algorithm>
#include <cmath>

using namespace Game::Level::Enemy;
using Game::Modules::EnemyModule;

namespace {

// Owns the spawner under test. It lives in a pointer rather than as a plain member because several
// tests dispose it and build another against the same level.
class EnemyModuleTest : public LevelPlay::LevelPlayFixture {
protected:
    // The level's config goes in before the module is built, and injection comes before
    // Initialize. Only three fields are replaced, so a Duration or a surge that a test set earlier
    // carries over. A test that calls this twice must dispose the first module itself, because the
    // assignment destroys it without calling Dispose.
    EnemyModule& Start(int onStart, float rateMin, float rateMax) {
        Game::Config::LevelConfig lvl = level->LvlConfig();
        lvl.EnemiesOnStart = onStart;
        lvl.EnemySpawnRateMin = rateMin;
        lvl.EnemySpawnRateMax = rateMax;
        level->SetLvlConfig(lvl);
        module = std::make_unique<EnemyModule>(*enemyPools);
        injector->Inject(module.get());
        module->Initialize();
        return *module;
    }
    // The module goes first, while the pools, the manager and the timer it was injected with still
    // exist. The null check is for tests that have already reset it themselves.
    void TearDown() override {
        if (module) module->Dispose();
        module.reset();
        LevelPlayFixture::TearDown();
    }
    // Bodies now out of their pools, summed over the pools of each enemy type. A dead enemy counts
    // until its body goes back.
    int InUse() const {
        int count = 0;
        for (const auto& [type, pools] : enemyPools->EnemiesMap)
            for (auto* pool : pools) count += pool->CountInstances();
        return count;
    }
    std::unique_ptr<EnemyModule> module;
};

TEST_F(EnemyModuleTest, TheOpeningEnemiesStandAtOnceAndOneMoreComesOnTheFirstTick) {
    EnemyModule& spawner = Start(3, 5.0f, 5.0f);
    EXPECT_EQ(spawner.Enemies().size(), 3u);
    EXPECT_EQ(manager->Enemies.size(), 3u);
    Step();
    EXPECT_EQ(spawner.Enemies().size(), 4u);
    for (const auto& enemy : spawner.Enemies()) {
        // Only x and z are compared, since an enemy starts above the ground and drops. Half a unit
        // of slack is allowed around a spawn point.
        const glm::vec3 at = enemy->View()->Position();
        bool atSpawnPoint = false;
        for (auto* point : level->SpawnPoints()) {
            const glm::vec3 p = point->GetPosition();
            atSpawnPoint |= std::hypot(p.x - at.x, p.z - at.z) < 0.5f;
        }
        EXPECT_TRUE(atSpawnPoint) << at.x << ", " << at.z;
    }
    Run(4.5f);
    EXPECT_EQ(spawner.Enemies().size(), 4u) << "the next one waits for the interval";
}

TEST_F(EnemyModuleTest, WithAFixedRateOfTwoSecondsAnEnemyComesEveryTwoSeconds) {
    EnemyModule& spawner = Start(0, 2.0f, 2.0f);
    std::vector<float> spawned;
    std::size_t seen = 0;
    // 540 frames make 9 s. With the first enemy on the first tick, the others come near 2, 4, 6
    // and 8 s, hence five in all.
    for (int frame = 0; frame < 60 * 9; ++frame) {
        Step();
        if (spawner.Enemies().size() != seen) {
            seen = spawner.Enemies().size();
            spawned.push_back(Engine::Time::GameTime());
        }
    }
    ASSERT_EQ(spawned.size(), 5u);
    // A spawn can only fall on a frame, so a gap may be off by a frame; half a frame more covers
    // rounding.
    for (std::size_t i = 1; i < spawned.size(); ++i)
        EXPECT_NEAR(spawned[i] - spawned[i - 1], 2.0f, 1.5f / 60.0f) << i;
}

// The level's pressure: the spawn delay shrinks toward EnemySpawnRateEnd times itself by the
// end, the surge drops its enemies at once SurgeSeconds before the end (once), and a walking
// character meets the share of spawns SpawnAheadDistance along its way (a standing one does not).
TEST_F(EnemyModuleTest, ThePressureRisesOverTheLevelSurgesAtItsEndAndDropsInAheadOfAWalker) {
    // Three spawners run in turn on one level, each with its own settings: the shrinking delay,
    // the surge, then the spawns ahead of a walker.
    Game::Config::LevelConfig lvl = level->LvlConfig();
    lvl.Duration = 20;
    lvl.EnemySpawnRateEnd = 0.5f;
    level->SetLvlConfig(lvl);
    const float begin = Engine::Time::GameTime();
    EnemyModule& rising = Start(0, 2.0f, 2.0f);
    std::vector<float> spawned;
    for (std::size_t seen = 0; Engine::Time::GameTime() - begin < 19.0f;) {
        Step();
        if (rising.Enemies().size() != seen) {
            seen = rising.Enemies().size();
            spawned.push_back(Engine::Time::GameTime());
        }
    }
    ASSERT_GE(spawned.size(), 8u);
    for (std::size_t i = 1; i < spawned.size(); ++i) {
        // 2 s at the start, 1 s at the end, in a straight line over the level's 20 s.
        const float wanted = 2.0f * (1.0f - 0.5f * (spawned[i - 1] - begin) / 20.0f);
        // The delay is set by the time of the earlier spawn of the pair: one at 10 s gives 2 * (1
        // - 0.5 * 10 / 20) = 1.5 s until the next.
        EXPECT_NEAR(spawned[i] - spawned[i - 1], wanted, 2.0f / 60.0f) << i;
    }
    EXPECT_LT(spawned.back() - spawned[spawned.size() - 2], 1.4f) << "the last ones come well faster";
    module->Dispose();
    module.reset();

    // A factor of 1 keeps the delay constant. The surge is due at 10 - 3 = 7 s after the start.
    lvl.EnemySpawnRateEnd = 1;
    lvl.Duration = 10;
    lvl.SurgeSeconds = 3;
    lvl.SurgeEnemies = 5;
    level->SetLvlConfig(lvl);
    // With 1000 s between timed spawns, the count can change only through the first tick's enemy
    // and the surge.
    EnemyModule& surging = Start(0, 1000.0f, 1000.0f);
    const float start = Engine::Time::GameTime();
    Step();  // the spawn clock's first one
    const std::size_t before = surging.Enemies().size();
    // The frame already stepped is subtracted, so this stops 6.9 s after the start, just short of
    // the surge at 7 s; the next 0.2 s crosses it.
    Run(6.9f - (Engine::Time::GameTime() - start));
    EXPECT_EQ(surging.Enemies().size(), before) << "nothing before the surge";
    Run(0.2f);
    EXPECT_EQ(surging.Enemies().size(), before + 5) << "the surge, at once";
    // Ends about 9.6 s after the start, still inside the 10 s level, so the end of the level plays
    // no part in the count.
    Run(2.5f);
    EXPECT_EQ(surging.Enemies().size(), before + 5) << "once";
    module->Dispose();
    module.reset();

    lvl = level->LvlConfig();
    lvl.SurgeEnemies = 0;
    // A share of 1 puts every timed spawn ahead while the character walks, so the last one can be
    // checked without depending on chance.
    lvl.SpawnAheadShare = 1;
    lvl.SpawnAheadDistance = 6;
    level->SetLvlConfig(lvl);
    EnemyModule& ahead = Start(0, 0.5f, 0.5f);
    glm::vec3 at = CharacterPosition();
    for (int frame = 0; frame < 40; ++frame) {  // walking along +z (the road) at 4 u/s
        // The character is moved before the frame is stepped, so the spawner sees a steady change
        // of position from frame to frame, which is what makes it a walker.
        at.z += 4.0f / 60.0f;
        PlaceCharacter(at);
        Step();
    }
    const std::size_t walked = ahead.Enemies().size();
    // The 40 frames last about 0.67 s: one enemy comes on the first tick and one half a second
    // later.
    ASSERT_GE(walked, 2u);
    const glm::vec3 last = ahead.Enemies().back()->View()->Position();
    // The last spawn came about 9 frames before the walk ended. The character covered 9 * 4 / 60 =
    // 0.6 units since, which leaves 5.4 of the 6 between them.
    EXPECT_NEAR(last.z - CharacterPosition().z, 6.0f - 4.0f * 9.0f / 60.0f, 0.5f) << "ahead, along the way";
    EXPECT_LE(std::abs(last.x - CharacterPosition().x), 4.0f) << "on the mesh beside what stands in the way";
    Run(1.0f);  // standing: no way to be ahead of
    ASSERT_GT(ahead.Enemies().size(), walked);
    const glm::vec3 standing = ahead.Enemies().back()->View()->Position();
    const glm::vec3 me = CharacterPosition();
    // The newest enemy came after the character stopped, so it must lie well away from the point 6
    // units further along the old way.
    EXPECT_GT(std::hypot(standing.x - me.x, standing.z - (me.z + 6.0f)), 3.0f)
        << standing.x << ", " << standing.z;
}

// The ring: n sub-enemies evenly spaced on a circle of radius 5 around the character, the first
// on its +x side; nothing for a sub-enemy or a count of 0.
TEST_F(EnemyModuleTest, ADeathReleasesItsRingOfSubEnemiesAroundTheCharacter) {
    struct Case {
        const char* name;
        EnemyType killed;
        bool spawnSubEnemy;
        int count;
        std::size_t released;
    };
    const Case cases[] = {{"heavy with four", EnemyType::Enemy, true, 4, 4},
                          {"count zero", EnemyType::Enemy, true, 0, 0},
                          {"not a spawner", EnemyType::Enemy, false, 4, 0},
                          {"a sub-enemy never releases", EnemyType::SubEnemy, true, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyModule& spawner = Start(1, 100.0f, 100.0f);
        Step();
        EnemyController* victim = spawner.Enemies().front().get();
        // A sub-enemy exists only through another's death, so the first victim releases one and
        // that one, last in the list, becomes the victim.
        if (c.killed == EnemyType::SubEnemy) {
            // Kill a released sub-enemy: it must release nothing of its own.
            victim->Model.SpawnSubEnemy = true;
            victim->Model.SubEnemyCount = 1;
            victim->Damage(victim->Model.Health);
            victim = spawner.Enemies().back().get();
            ASSERT_EQ(victim->Type(), EnemyType::SubEnemy);
        }
        const std::size_t before = spawner.Enemies().size();
        victim->Model.SpawnSubEnemy = c.spawnSubEnemy;
        victim->Model.SubEnemyCount = c.count;
        victim->Damage(victim->Model.Health);
        // The ring is made within the Damage call, with no frame in between. The body just killed
        // is still in the list, so the count grows by the released ones alone, and they sit from
        // index `before` on.
        ASSERT_EQ(spawner.Enemies().size(), before + c.released);
        const glm::vec3 centre = CharacterPosition();
        for (std::size_t i = 0; i < c.released; ++i) {
            const EnemyController& sub = *spawner.Enemies()[before + i];
            EXPECT_EQ(sub.Type(), EnemyType::SubEnemy);
            // For a count of four the angles are 0, 90, 180 and 270 degrees, giving the offsets
            // (5, 0), (0, 5), (-5, 0) and (0, -5) in x and z.
            const float angle = static_cast<float>(i) * 2.0f * 3.14159265f / static_cast<float>(c.count);
            const glm::vec3 at = sub.View()->Position();
            EXPECT_NEAR(at.x, centre.x + 5.0f * std::cos(angle), 0.1f) << i;
            EXPECT_NEAR(at.z, centre.z + 5.0f * std::sin(angle), 0.1f) << i;
            EXPECT_NEAR(sub.View()->LocalTransform()->GetPosition().y, 5.0f, 0.1f) << "drops from above";
        }
        module->Dispose();
        module.reset();
    }
}

// At the level's edge part of the ring lies off the mesh: those enemies start at the nearest
// point of it, so their agents are placed and they chase.
TEST_F(EnemyModuleTest, RingPositionsOffTheMeshAreMovedOntoIt) {
    const Engine::Nav::NavMesh* mesh = Engine::Navigation::GetMesh();
    ASSERT_NE(mesh, nullptr);
    // Walk out along +x until the mesh ends.
    float edge = 0;
    // Steps of half a unit with a search box of only 0.2, so a point beyond the border isn't
    // pulled back onto the mesh. `edge` keeps the last x that was still on it.
    for (float x = 0; x < 200.0f; x += 0.5f) {
        const auto on = mesh->NearestPoint({x, 0.0f, 0.0f}, {0.2f, 2.0f, 0.2f});
        if (!on) break;
        edge = x;
    }
    // Two units inside the edge, a ring of radius 5 puts its first enemy 3 units outside it.
    PlaceCharacter({edge - 2.0f, 0.0f, 0.0f});
    Step();
    EnemyModule& spawner = Start(1, 100.0f, 100.0f);
    Step();
    EnemyController* heavy = spawner.Enemies().front().get();
    heavy->Model.SpawnSubEnemy = true;
    heavy->Model.SubEnemyCount = 4;
    const std::size_t before = spawner.Enemies().size();
    heavy->Damage(heavy->Model.Health);
    // Long enough for the one-second drop to end, after which the agent is enabled, yet short of
    // the 5 s after which the dead one would leave the list and shift the indices.
    Run(1.5f);
    ASSERT_EQ(spawner.Enemies().size(), before + 4);
    for (std::size_t i = before; i < before + 4; ++i) {
        const EnemyController& sub = *spawner.Enemies()[i];
        const glm::vec3 at = sub.View()->Position();
        EXPECT_TRUE(mesh->NearestPoint(at, {0.3f, 2.0f, 0.3f}).has_value())
            << i << ": " << at.x << ", " << at.z;
        EXPECT_TRUE(sub.View()->NavAgent()->IsOnNavMesh()) << i;
    }
}

TEST_F(EnemyModuleTest, ADeadBodyLeavesTheTargetsAtOnceAndItsPoolFiveSecondsLater) {
    EnemyModule& spawner = Start(1, 100.0f, 100.0f);
    Step();
    ASSERT_EQ(InUse(), 2);
    EnemyController* dead = spawner.Enemies().front().get();
    const int reward = dead->Model.Reward;
    // The object is held directly because the controller leaves the spawner's list with the
    // removal, while the pool only deactivates the body.
    Engine::GameObject& body = dead->View()->GetGameObject();
    dead->Damage(dead->Model.Health);
    // The manager's list holds living targets and loses the dead at once; the spawner's list keeps
    // it until the body is removed.
    EXPECT_EQ(manager->Enemies.size(), 1u);
    EXPECT_EQ(spawner.Enemies().size(), 2u);
    EXPECT_EQ(manager->Model.CashLvl, reward);
    Run(4.9f);
    EXPECT_TRUE(body.ActiveSelf());
    Run(0.2f);
    EXPECT_FALSE(body.ActiveSelf()) << "the body went back to its pool";
    EXPECT_EQ(spawner.Enemies().size(), 1u);
    EXPECT_EQ(InUse(), 1);
}

TEST_F(EnemyModuleTest, AtTheEndOfTheLevelSpawningStopsTheLivingIdleAndTheDyingAreStillRemoved) {
    EnemyModule& spawner = Start(3, 1.0f, 1.0f);
    Step();
    EnemyController* dying = spawner.Enemies().front().get();
    Engine::GameObject& body = dying->View()->GetGameObject();
    dying->Damage(dying->Model.Health);
    manager->FireGameOver(true);
    EXPECT_TRUE(manager->Enemies.empty());
    const std::size_t count = spawner.Enemies().size();
    // Index 0 is the dying one, which must stay in its die state; the others were switched to idle
    // by the end of the level.
    for (std::size_t i = 1; i < count; ++i)
        EXPECT_EQ(spawner.Enemies()[i]->View()->CurrentState, "Game.Level.Enemy.EnemyStates.EnemyIdleState");
    // Outlasts both the 1 s spawn interval and the 5 s a body lies, so a spawn or a missed removal
    // would show in the count.
    Run(6.0f);
    EXPECT_EQ(spawner.Enemies().size(), count - 1) << "no new enemy; the dying one removed";
    EXPECT_FALSE(body.ActiveSelf());
}

// However many die at once, only the latest ragdolls stay awake: the oldest are put to sleep.
TEST_F(EnemyModuleTest, OnlyTheLatestRagdollsStayAwake) {
    const std::size_t cap = EnemyModule::kMaxAwakeRagdolls;
    EnemyModule& spawner = Start(static_cast<int>(cap) + 5, 100.0f, 100.0f);
    std::vector<EnemyController*> dead;
    // The pointers are copied first, since a death may add sub-enemies to the list being walked.
    // The copy also fixes the order of death: index 0 dies first.
    for (const auto& enemy : spawner.Enemies()) dead.push_back(enemy.get());
    for (EnemyController* enemy : dead) enemy->Damage(enemy->Model.Health);
    auto awake = [](const EnemyController& enemy) {
        const auto& bodies = enemy.View()->PhysicsView()->RigidBodies();
        return std::any_of(bodies.begin(), bodies.end(),
                           [](Engine::Rigidbody* body) { return !body->IsSleeping(); });
    };
    std::size_t awakeCount = 0;
    for (std::size_t i = 0; i < dead.size(); ++i) {
        if (awake(*dead[i])) ++awakeCount;
        // With cap + 5 dead, indices 0 to 4 are the oldest and must sleep.
        if (i < dead.size() - cap) {
            EXPECT_FALSE(awake(*dead[i])) << "one of the oldest, " << i;
        }
    }
    EXPECT_EQ(awakeCount, cap);
}

TEST_F(EnemyModuleTest, DisposeEmptiesBothListsAndPoolsEveryBody) {
    EnemyModule& spawner = Start(4, 0.5f, 0.5f);
    Run(2.0f);
    // Leaves a body still waiting for its removal, so Dispose has to return the dead as well as
    // the living.
    spawner.Enemies().front()->Damage(100000);
    Step();
    module->Dispose();
    EXPECT_TRUE(spawner.Enemies().empty());
    EXPECT_TRUE(manager->Enemies.empty());
    EXPECT_EQ(InUse(), 0);
    // Runs past the 5 s removal of the one killed above while the module object still exists, so a
    // timer left behind would have its chance to fire.
    Run(6.0f);  // nothing ticks on afterwards
    module.reset();
}

}  // namespace
