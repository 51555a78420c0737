// The texts the shops and counters write: grouped counts and the weapon slot's level line and
// stat values, whose exact strings players and the rich-text markup rely on.

#include "engine/storage/KeyValueStore.h"
#include "game/config/WeaponConfig.h"
#include "game/domain/GameModel.h"
#include "game/domain/WeaponModel.h"
#include "game/ui/NumberText.h"
#include "game/ui/hud/WeaponStatText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace Stat = Game::UI::Hud::WeaponStatText;

TEST(ShopText, CountsAreGroupedByThousands) {
    const struct {
        long long value;
        const char* text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1 000"},
                 {12450, "12 450"},
                 {-1234567, "-1 234 567"},
                 {LLONG_MIN, "-9 223 372 036 854 775 808"}};
    for (const auto& c : cases) EXPECT_EQ(Game::UI::GroupDigits(c.value), c.text) << c.value;
}

TEST(ShopText, StatValuesUseTheShortFormAndLeaveOutWhatIsNotThere) {
    EXPECT_EQ(Game::UI::ShortFloat(15.0f), "15");
    EXPECT_EQ(Game::UI::ShortFloat(1.6f), "1.6");
    EXPECT_EQ(Game::UI::ShortFloat(0.25f), "0.25");
    EXPECT_EQ(Stat::YellowString(1.5f), "<color=yellow>1.5</color>");
    EXPECT_EQ(Stat::YellowString(0.0f), "");
    EXPECT_EQ(Stat::YellowString(-2.0f), "");
    EXPECT_EQ(Stat::GreenString(1.6f, 1.5f), "<color=green>1.5</color>");
    EXPECT_EQ(Stat::GreenString(1.5f, 1.5f), "") << "no change, nothing to show";
    EXPECT_EQ(Stat::GreenString(40.0f, 0.0f), "") << "no next level";
}

TEST(ShopText, TheLevelLineCountsUpgradesUpToMax) {
    const struct {
        int lvl, levels;
        const char* text;
    } cases[] = {{0, 5, "Upgrade 0/4"},
                 {1, 5, "Upgrade 1/4"},
                 {3, 5, "Upgrade 3/4"},
                 {4, 5, "Upgrade <color=green>MAX</color>"},
                 {0, 1, "Upgrade <color=green>MAX</color>"}};
    for (const auto& c : cases) EXPECT_EQ(Stat::LevelLine("Upgrade ", c.lvl, c.levels), c.text) << c.lvl;
}

// One level below the top the green values show the last level; after the upgrade the model
// holds that level as current and next alike, and the green values are empty.
TEST(ShopText, TheLastUpgradeLeavesNoNextValues) {
    Engine::KeyValueStore store(testing::TempDir() + "shop_text.sqlite3");
    store.DeleteAll();
    Game::Domain::GameModel progress(store);
    Game::Config::WeaponConfig config;
    config.Type = 3;
    config.AvailableByDefault = true;
    config.Levels = {{0, 10, 2.0f, 1.0f}, {100, 12, 1.8f, 1.0f}, {200, 15, 1.8f, 1.0f}};
    progress.SaveWeaponLvl(3, 1);
    Game::Domain::WeaponModel weapon(config, progress);
    EXPECT_EQ(Stat::DamageValues(weapon), "<color=yellow>12</color>   <color=green>15</color>");
    EXPECT_EQ(Stat::ReloadTimeValues(weapon), "<color=yellow>1.8</color>   ") << "same reload time next";
    progress.SaveWeaponLvl(3, weapon.LvlNext);
    weapon.UpdateStats();
    EXPECT_TRUE(weapon.IsUpgradedMax());
    EXPECT_EQ(Stat::DamageValues(weapon), "<color=yellow>15</color>   ");
}
