// assets/BALANCE.md holds figures computed from the shipped content; this keeps them from drifting.
// Run with BRINDLEFORT_UPDATE_BALANCE=1 to rewrite the generated part of the sheet in place.

#include "BalanceSheet.h"

#include "game/config/GameConfig.h"
#include "game/config/PrefabCatalog.h"

#include "engine/scene/Prefabs.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace Game::Config;

namespace {

std::string ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(BalanceSheetTest, HitChanceFollowsSpreadAndDistance) {
    EXPECT_DOUBLE_EQ(Balance::HitChance(10, 0, 30), 1.0);
    // 10 units away, 1 degree of spread: at most 0.17 off, always inside the 0.5 radius.
    EXPECT_DOUBLE_EQ(Balance::HitChance(10, 1, 30), 1.0);
    EXPECT_LT(Balance::HitChance(10, 6, 30), 0.5);
    EXPECT_GT(Balance::HitChance(5, 6, 30), Balance::HitChance(10, 6, 30));
    // A bullet stepping more than a whole unit per frame may jump over the hit sphere.
    EXPECT_EQ(Balance::HitChance(5, 0, 61), 0.0);
}

using BalanceSheetContentTest = EngineFixture;

TEST_F(BalanceSheetContentTest, SheetMatchesTheShippedContent) {
    const GameConfig config = GameConfig::Load();
    std::map<std::string, EnemyConfig> enemies;
    for (const std::string& prefab : PrefabCatalog::Names(PrefabCatalog::kEnemy)) {
        const std::string kind = Engine::Prefabs::Get(prefab).Data["EnemyConfig"].get<std::string>();
        enemies.emplace(kind, EnemyConfig::Load(kind));
    }

    const std::string sheet = ReadFile(BRINDLEFORT_BALANCE_SHEET);
    ASSERT_FALSE(sheet.empty()) << BRINDLEFORT_BALANCE_SHEET;
    const std::string generated = Balance::Render(config, enemies, Balance::ReadMix(sheet));

    const std::size_t begin = sheet.find(Balance::kBegin);
    const std::size_t end = sheet.find(Balance::kEnd);
    ASSERT_NE(begin, std::string::npos) << "no generated part in the sheet";
    ASSERT_NE(end, std::string::npos) << "no end of the generated part in the sheet";
    const std::size_t from = sheet.find('\n', begin) + 1;
    const std::string current = sheet.substr(from, end - from);

    if (current != generated && std::getenv("BRINDLEFORT_UPDATE_BALANCE")) {
        std::ofstream(BRINDLEFORT_BALANCE_SHEET, std::ios::binary)
            << sheet.substr(0, from) << generated << sheet.substr(end);
        GTEST_SKIP() << "rewrote " << BRINDLEFORT_BALANCE_SHEET;
    }
    EXPECT_EQ(current, generated) << "assets/BALANCE.md is out of date; rerun this test with "
                                     "BRINDLEFORT_UPDATE_BALANCE=1 to rewrite its generated part";
}

}  // namespace
