// Weapon, unit and level-slot models built from configuration and stored progress.

#include "DomainFixture.h"

#include "game/domain/EnemyModel.h"
#include "game/domain/GameModel.h"
#include "game/domain/LevelSlotModel.h"
#include "game/domain/PlayerModel.h"
#include "game/domain/WeaponModel.h"

#include "game/core/Context.h"

#include "engine/runtime/Time.h"

#include <gtest/gtest.h>

using namespace Game::Domain;
using Game::Config::WeaponLevelConfig;

namespace {

// The engine clock is static state shared by the whole process, so it is reset on both sides of a
// test: before, so that game time starts at 0, and after, so that time advanced here does not leak
// into tests that run later.
class WeaponModelTest : public DomainFixture {
protected:
    void SetUp() override {
        DomainFixture::SetUp();
        Engine::Time::Reset();
    }
    void TearDown() override {
        Engine::Time::Reset();
        DomainFixture::TearDown();
    }
    // Advances game time by whole frames of `seconds`.
    static void Advance(double seconds) {
        // Real time only grows: this static outlives Time::Reset and the end of a test, while the
        // game time the tests compare starts over.
        static double realtime = 0;
        realtime += seconds;
        Engine::Time::BeginFrame(seconds, realtime);
        Engine::Time::EndFixedSteps();
    }
};

TEST_F(WeaponModelTest, StartsFromConfigurationAndStore) {
    GameModel progress(*store);
    // The level has to be in the store before the model is built, since no UpdateStats follows
    // here.
    progress.SaveWeaponLvl(1, 1);
    const WeaponModel weapon(config.WeaponsMap.at(1), progress);
    EXPECT_EQ(weapon.Type, 1);
    EXPECT_EQ(weapon.RoundsLeft, 6);
    EXPECT_FALSE(weapon.IsAvailable);
    EXPECT_EQ(weapon.Lvl, 1);
    EXPECT_EQ(weapon.LvlNext, 2);
    // WeaponsMap is keyed by weapon type and Weapons by position; type 1 stands at index 1, so
    // both lead to the same levels.
    EXPECT_EQ(weapon.LvlConfig, config.Weapons[1].Levels[1]);
    EXPECT_EQ(weapon.LvlConfigNext, config.Weapons[1].Levels[2]);
    EXPECT_FALSE(weapon.IsUpgradedMax());
    EXPECT_FLOAT_EQ(weapon.NextShotTime, 0.0f);
    EXPECT_FALSE(weapon.IsActive);
}

TEST_F(WeaponModelTest, StoredLevelPastTheTopReadsAsTheTop) {
    GameModel progress(*store);
    // Weapon 0 has levels 0 to 2, so a stored 7 is cut to 2. LvlNext is still Lvl + 1 = 3, which
    // has no entry in Levels, and LvlConfigNext therefore stays a default WeaponLevelConfig.
    progress.SaveWeaponLvl(0, 7);
    const WeaponModel weapon(config.WeaponsMap.at(0), progress);
    EXPECT_EQ(weapon.Lvl, 2);
    EXPECT_EQ(weapon.LvlNext, 3);
    EXPECT_TRUE(weapon.IsUpgradedMax());
    EXPECT_EQ(weapon.LvlConfig, config.Weapons[0].Levels[2]);
    EXPECT_EQ(weapon.LvlConfigNext, WeaponLevelConfig{});
}

TEST_F(WeaponModelTest, NegativeStoredLevelReadsAsLevelZero) {
    GameModel progress(*store);
    // The lower end of the same range: -3 reads as 0, so Levels is not indexed with a negative
    // number.
    progress.SaveWeaponLvl(0, -3);
    const WeaponModel weapon(config.WeaponsMap.at(0), progress);
    EXPECT_EQ(weapon.Lvl, 0);
    EXPECT_EQ(weapon.LvlConfig, config.Weapons[0].Levels[0]);
}

TEST_F(WeaponModelTest, UpgradeToTheTopKeepsTheFormerNextLevel) {
    GameModel progress(*store);
    progress.SaveWeaponLvl(0, 1);
    WeaponModel weapon(config.WeaponsMap.at(0), progress);
    // An upgrade takes two steps in this order: the next level goes into the store, then
    // UpdateStats reads it back into the model.
    progress.SaveWeaponLvl(weapon.Type, weapon.LvlNext);
    weapon.UpdateStats();
    EXPECT_EQ(weapon.Lvl, 2);
    EXPECT_TRUE(weapon.IsUpgradedMax());
    // At level 1 the next configuration was Levels[2], and UpdateStats leaves it in place when
    // there is no level 3 to replace it. A model built at the top holds a default one instead, so
    // IsUpgradedMax, not LvlConfigNext, tells whether an upgrade is left.
    EXPECT_EQ(weapon.LvlConfigNext, config.Weapons[0].Levels[2]);
    EXPECT_EQ(weapon.LvlConfigNext, weapon.LvlConfig);
}

TEST_F(WeaponModelTest, UpdateStatsReadsOwnershipAgain) {
    GameModel progress(*store);
    WeaponModel weapon(config.WeaponsMap.at(2), progress);
    EXPECT_FALSE(weapon.IsAvailable);
    // IsAvailable is a plain field of the weapon, so a purchase saved through the progress model
    // shows on an existing weapon once UpdateStats has run.
    progress.SaveWeaponIsAvailable(2);
    weapon.UpdateStats();
    EXPECT_TRUE(weapon.IsAvailable);
}

TEST_F(WeaponModelTest, OneLevelWeaponIsAtItsTopFromTheStart) {
    GameModel progress(*store);
    // A copy is cut down, so the fixture's own configuration keeps its levels. With a single
    // entry, level 0 is both the first and the last.
    Game::Config::WeaponConfig single = config.Weapons[0];
    single.Levels.resize(1);
    const WeaponModel weapon(single, progress);
    EXPECT_EQ(weapon.Lvl, 0);
    EXPECT_TRUE(weapon.IsUpgradedMax());
    EXPECT_EQ(weapon.LvlConfigNext, WeaponLevelConfig{});
}

TEST_F(WeaponModelTest, IsCanFireNeedsRoundsAndTimeStrictlyPastTheNextShot) {
    GameModel progress(*store);
    WeaponModel weapon(config.WeaponsMap.at(0), progress);
    // At start-up the clock reads 0, which is not past NextShotTime 0.
    EXPECT_FALSE(weapon.IsCanFire());

    Advance(0.25);
    EXPECT_TRUE(weapon.IsCanFire());
    // The comparison is strict: 0.25 against 0.25 does not fire, and the next frame at 0.5 does.
    weapon.NextShotTime = Engine::Time::GameTime();
    EXPECT_FALSE(weapon.IsCanFire()) << "equal time";
    Advance(0.25);
    EXPECT_TRUE(weapon.IsCanFire());
    // The clock still stands at 0.5, past NextShotTime 0.25, so only the missing rounds can stop
    // the shot.
    weapon.RoundsLeft = 0;
    EXPECT_FALSE(weapon.IsCanFire()) << "no rounds";
}

TEST_F(DomainFixture, NewUnitsHaveFullHealthBarsInTheirColours) {
    Game::Config::PlayerConfig hero = config.Players[1];
    hero.Health = 120;
    const PlayerModel player(hero);
    EXPECT_EQ(player.Type, 1);
    EXPECT_EQ(player.Health, 120);
    EXPECT_EQ(player.HealthNominal, 120);
    EXPECT_EQ(player.HealthBarColor, glm::vec4(0, 1, 0, 1));
    EXPECT_FALSE(player.IsAvailable);
    EXPECT_EQ(player.Weapon, nullptr);

    Game::Config::EnemyConfig walker;
    walker.Health = 80;
    walker.Reward = 10;
    walker.SubEnemyCount = 4;
    const EnemyModel enemy(walker);
    EXPECT_EQ(enemy.Health, 80);
    EXPECT_EQ(enemy.HealthNominal, 80);
    EXPECT_EQ(enemy.Reward, 10);
    EXPECT_EQ(enemy.SubEnemyCount, 4);
    // The test sets no walk speed, so 5 is a default.
    EXPECT_FLOAT_EQ(enemy.WalkSpeed, 5.0f);
    EXPECT_EQ(enemy.HealthBarColor, glm::vec4(1, 0, 0, 1));
}

// EnemiesLeft is the needed count minus the kills and is not cut at zero: 10 - 12 gives -2. The
// slot opens once nothing is left, so 9 kills keep it locked and 10 open it.
TEST(LevelSlotModelTest, LockStateFromKills) {
    Game::Config::LevelConfig level;
    level.EnemiesKilledNeeded = 10;
    struct Case {
        int kills;
        int left;
        bool available;
    };
    for (const Case c :
         {Case{0, 10, false}, Case{4, 6, false}, Case{9, 1, false}, Case{10, 0, true}, Case{12, -2, true}}) {
        const LevelSlotModel slot(level, c.kills);
        EXPECT_EQ(slot.EnemiesLeft, c.left) << c.kills;
        EXPECT_EQ(slot.IsAvailable, c.available) << c.kills;
        EXPECT_EQ(slot.Config.EnemiesKilledNeeded, 10);
    }
}

// The configuration and the progress model are handed around through the root context.
TEST_F(DomainFixture, ConfigurationAndProgressInstallInAContext) {
    Injection::Context context;
    GameModel progress(*store);
    // Get finds an object by its type and returns the very address given to Install. The context
    // hands out the caller's objects, not copies, so they must stay alive while it is used.
    context.Install(&config, &progress);
    EXPECT_EQ(context.Get<Game::Config::GameConfig>(), &config);
    EXPECT_EQ(context.Get<GameModel>(), &progress);
}

}  // namespace
