// Stored progress that names characters or weapons the configuration lacks still opens the game.

#include "DomainFixture.h"

#include "game/domain/Counters.h"
#include "game/domain/GameModel.h"
#include "game/domain/ProgressRepair.h"

#include "engine/base/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Game::Domain::GameModel;
using Game::Domain::ProgressRepair;
using ::testing::HasSubstr;

namespace {

// One row: the stored selection, what it should become, and whether a repair is reported. A weapon
// cell holds a weapon type, or -1 when it is empty.
struct RepairCase {
    const char* name;
    int selectedPlayer;
    std::array<int, 4> weapons;
    int expectedPlayer;
    std::array<int, 4> expectedWeapons;
    bool repaired;
};

class ProgressRepairTest : public DomainFixture, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(ProgressRepairTest, RepairsOnlyWhatTheConfigurationLacks) {
    const RepairCase& c = GetParam();
    GameModel model(*store);
    model.SelectedPlayer = c.selectedPlayer;
    model.SelectedWeapons = c.weapons;
    // Cash has nothing to do with the selection, so it shows that a repair leaves the other
    // progress alone.
    model.Cash = 77;

    // The capture must exist before Apply runs, or the warning would not be recorded.
    Engine::LogCapture log;
    const std::string repairs = ProgressRepair::Apply(model, config);

    EXPECT_EQ(model.SelectedPlayer, c.expectedPlayer);
    EXPECT_EQ(model.SelectedWeapons, c.expectedWeapons);
    EXPECT_EQ(model.Cash, 77);
    EXPECT_EQ(!repairs.empty(), c.repaired);
    // One warning covers a whole call, however many repairs it made; the last row below mends the
    // character and the loadout and still expects one.
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).size(), c.repaired ? 1u : 0u);
    // Repairs live in memory until the next ordinary save.
    EXPECT_EQ(store->Count(), 0u);
}

// Characters and weapons 0 to 2 exist here. An unknown character becomes 0, and an unknown weapon
// empties its own cell without moving the others: {5, 1, -7, 2} gives {-1, 1, -1, 2}. If no cell
// is filled after that, weapon 0 goes into cell 0, so {-1, 3, 4, -1} ends as {0, -1, -1, -1}.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressRepairTest,
    ::testing::Values(RepairCase{"Valid", 2, {2, -1, 0, -1}, 2, {2, -1, 0, -1}, false},
                      RepairCase{"PlayerPastTheEnd", 3, {0, -1, -1, -1}, 0, {0, -1, -1, -1}, true},
                      RepairCase{"NegativePlayer", -4, {1, -1, -1, -1}, 0, {1, -1, -1, -1}, true},
                      RepairCase{"UnknownWeaponsEmptied", 1, {5, 1, -7, 2}, 1, {-1, 1, -1, 2}, true},
                      RepairCase{"NoFilledCell", 0, {-1, -1, -1, -1}, 0, {0, -1, -1, -1}, true},
                      RepairCase{"OnlyUnknownWeapons", 9, {-1, 3, 4, -1}, 0, {0, -1, -1, -1}, true}),
    [](const ::testing::TestParamInfo<RepairCase>& param) { return std::string(param.param.name); });

TEST_F(DomainFixture, RepairWritesOneWarningNamingEachFix) {
    GameModel model(*store);
    model.SelectedPlayer = 8;
    // Emptying cell 1 leaves no weapon at all, which brings on the third fix. Cells are counted
    // from 0.
    model.SelectedWeapons = {-1, 6, -1, -1};
    Engine::LogCapture log;
    ProgressRepair::Apply(model, config);
    const auto warnings = log.Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("character 8"));
    EXPECT_THAT(warnings[0], HasSubstr("loadout cell 1 names weapon 6"));
    EXPECT_THAT(warnings[0], HasSubstr("weapon 0 put into cell 0"));

    // The next ordinary save writes the repaired record.
    model.Save();
    // Load builds a new model from the store, so this checks the saved record and not the one in
    // memory.
    EXPECT_EQ(GameModel::Load(config, *store).SelectedWeapons, (std::array<int, 4>{0, -1, -1, -1}));
}

// Kills near the largest int wrapped to a negative at a level's end in an older build, which
// locked every level; a negative cash showed as debt. Both start again from 0, with the line.
TEST_F(DomainFixture, NegativeCountersReadAsZero) {
    GameModel model(*store);
    model.Cash = -2147483000;
    model.Enemies = -5;
    Engine::LogCapture log;
    ProgressRepair::Apply(model, config);
    EXPECT_EQ(model.Cash, 0);
    EXPECT_EQ(model.Enemies, 0);
    const auto warnings = log.Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("cash -2147483000 is negative, now 0"));
    EXPECT_THAT(warnings[0], HasSubstr("kills -5 is negative, now 0"));
}

// Every add to a counter stops at the largest int: a level's earnings on top of a store near it,
// a reward at a kill.
TEST(Counters, AddingSaturatesInsteadOfWrapping) {
    struct Case {
        int counter, amount, expected;
    };
    constexpr int kMax = Game::Domain::Counters::kMax;
    for (const Case c : {Case{5, 7, 12}, Case{kMax - 3, 5, kMax}, Case{kMax, kMax, kMax},
                         Case{kMax - 1, 1, kMax}, Case{9, 0, 9}, Case{9, -4, 9}}) {
        int counter = c.counter;
        Game::Domain::Counters::Add(counter, c.amount);
        EXPECT_EQ(counter, c.expected) << c.counter << " + " << c.amount;
    }
}

}  // namespace
