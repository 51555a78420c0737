// Once a level is warm (its bodies used once, as many controllers made as enemies and bullets
// live at once), a spawn and a shot allocate nothing: the enemy module starts a set-aside
// controller again, the weapon module relaunches a spent bullet, and the pools, tweens and
// event lists keep their room.

#include "LevelPlayFixture.h"

#include "game/level/bullet/BulletController.h"
#include "game/level/enemy/enemystates/EnemyDieState.h"
#include "game/modules/EnemyModule.h"
#include "game/modules/WeaponModule.h"
#include "tests/support/AllocationCounter.h"

#include <memory>
#include <unordered_set>
#include <vector>

using namespace Game::Level::Enemy;

namespace {

template <class Call>
std::size_t AllocationsOf(Call&& call) {
    const std::size_t before = Testing::AllocationCount();
    call();
    return Testing::AllocationCount() - before;
}

class WarmAllocationTest : public LevelPlay::LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        Game::Config::LevelConfig lvl = level->LvlConfig();
        lvl.EnemiesOnStart = 0;
        lvl.EnemySpawnRateMin = lvl.EnemySpawnRateMax = 1000.0f;  // the test spawns
        level->SetLvlConfig(lvl);
        enemiesModule = std::make_unique<Game::Modules::EnemyModule>(*enemyPools);
        injector->Inject(enemiesModule.get());
        enemiesModule->Initialize();
        weaponsModule = std::make_unique<Game::Modules::WeaponModule>(WeaponModuleView());
        injector->Inject(weaponsModule.get());
        weaponsModule->Initialize();
        Step();  // the spawn clock's first enemy
    }
    void TearDown() override {
        weaponsModule->Dispose();
        enemiesModule->Dispose();
        weaponsModule.reset();
        enemiesModule.reset();
        LevelPlayFixture::TearDown();
    }

    // Kills every living enemy and waits until their bodies went back and their controllers
    // were set aside.
    void KillAllAndWait() {
        const std::vector<EnemyController*> living = manager->Enemies;
        for (EnemyController* enemy : living) enemy->Damage(1 << 20);
        Run(EnemyStates::EnemyDieState::_delay + 0.5f, 0.1f);
    }

    std::unique_ptr<Game::Modules::EnemyModule> enemiesModule;
    std::unique_ptr<Game::Modules::WeaponModule> weaponsModule;
};

TEST_F(WarmAllocationTest, ASpawnWithAUsedBodyAndASetAsideControllerAllocatesNothing) {
    std::unordered_set<const EnemyView*> used;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 10; ++i) {
            enemiesModule->CreateRandomEnemy();
            used.insert(enemiesModule->Enemies().back()->View());
        }
        KillAllAndWait();
    }
    ASSERT_GE(enemiesModule->SpareControllers(), 10u);

    int warm = 0;
    for (int i = 0; i < 10; ++i) {
        const bool spare = enemiesModule->SpareControllers() > 0;
        const std::size_t allocations = AllocationsOf([&] { enemiesModule->CreateRandomEnemy(); });
        const EnemyController& enemy = *enemiesModule->Enemies().back();
        if (!spare || !used.count(enemy.View())) continue;  // a body's first use is warm-up
        ++warm;
        EXPECT_EQ(allocations, 0u) << "spawn " << i;
        EXPECT_EQ(enemy.View()->CurrentState, "Game.Level.Enemy.EnemyStates.EnemyWalkState");
        EXPECT_EQ(enemy.Model.Health, enemy.Model.HealthNominal);
    }
    EXPECT_GE(warm, 5);  // the figure is about warm spawns: enough of them must have come
}

// What a bullet's hit does to the enemy: blood, the bar's redraw, and at 0 health its death
// (the die state kept from an earlier life, the ragdoll's warm switch, the kill's counters).
TEST_F(WarmAllocationTest, AHitAndADeathOfAWarmEnemyAllocateNothing) {
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 10; ++i) {
            enemiesModule->CreateRandomEnemy();
            enemiesModule->Enemies().back()->Damage(1);
        }
        KillAllAndWait();
    }
    int warm = 0;
    for (int i = 0; i < 10; ++i) {
        const bool spare = enemiesModule->SpareControllers() > 0;
        enemiesModule->CreateRandomEnemy();
        EnemyController& enemy = *enemiesModule->Enemies().back();
        enemy.Damage(1);  // the body's first blood, should this body be new
        if (!spare) continue;
        ++warm;
        EXPECT_EQ(AllocationsOf([&] { enemy.Damage(1); }), 0u) << "hit " << i;
        EXPECT_EQ(AllocationsOf([&] { enemy.Damage(enemy.Model.Health); }), 0u) << "death " << i;
        EXPECT_EQ(enemy.View()->CurrentState, "Game.Level.Enemy.EnemyStates.EnemyDieState");
    }
    EXPECT_GE(warm, 5);
}

TEST_F(WarmAllocationTest, AShotWithASpentBulletAllocatesNothing) {
    EnemyController& target = MakeEnemy(glm::vec3(0.0f, 0.0f, 30.0f));
    target.Model.Health = target.Model.HealthNominal = 1 << 20;
    Game::Domain::WeaponModel* weapon = player->Weapons.front().get();
    Engine::Transform* muzzle = &Engine::GameObject::Create("Muzzle").GetTransform();
    // More shots than the pool holds at first, so that every bullet body has flown once.
    for (int i = 0; i < 40; ++i) player->FireAttack(muzzle, &target, weapon);
    Run(2.5f, 0.1f);
    ASSERT_TRUE(weaponsModule->Bullets().empty());

    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(AllocationsOf([&] { player->FireAttack(muzzle, &target, weapon); }), 0u) << "shot " << i;
    }
    EXPECT_EQ(weaponsModule->Bullets().size(), 10u);
}

}  // namespace
