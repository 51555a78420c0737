// The economy without screens: spending on purchases and upgrades, banking a level's earnings
// with the levels its kills open, the one record a run keeps, and saves that fail.

#include "DomainFixture.h"

#include "game/domain/Counters.h"
#include "game/domain/GameModel.h"
#include "game/domain/PlayerModel.h"
#include "game/domain/ProgressService.h"
#include "game/domain/WeaponModel.h"

#include "engine/base/Log.h"
#include "support/FullDisk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using Game::Domain::GameModel;
using Game::Domain::ProgressService;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Spend = ProgressService::Spend;

namespace {

// The ceiling at which the counters stop. Expected values near it are written as kMax - 100 or
// kMax - 10, so the test's own arithmetic does not overflow.
constexpr int kMax = Game::Domain::Counters::kMax;

// Counts the redraws a view of the record would make.
class Redraws : public ::Core::IObserver {
public:
    void OnObjectChanged(::Core::IObservable&) override { ++count; }
    int count = 0;
};

class ProgressServiceTest : public DomainFixture {
protected:
    // The base setup runs first, so the prices set here come last and are the ones the tests see.
    // They are small enough to check exact cash and one short of it, such as 120 and 119.
    void SetUp() override {
        DomainFixture::SetUp();
        config.PlayersMap[1].Price = 120;
        config.WeaponsMap[1].PricePurchase = 80;
        // Kills needed by the five levels.
        for (int needed : {0, 5, 10, 10, kMax}) {
            Game::Config::LevelConfig level;
            level.EnemiesKilledNeeded = needed;
            // A level's position in this list is the number BankLevel returns for it. Positions 2
            // and 3 share 10 kills so that one level can open both, and position 4 needs kMax,
            // which a test reaches through saturation.
            config.Levels.push_back(level);
        }
    }

    // A stored record with this cash and these kills, read by a new service.
    ProgressService& Start(int cash, int kills = 0) {
        // The JSON holds just the two totals. The load fills in the rest, which BankTest sees as
        // character 0 and weapon 0 in the first cell.
        store->SetString("model",
                         "{\"Cash\":" + std::to_string(cash) + ",\"Enemies\":" + std::to_string(kills) + "}");
        // Saving here gives each test a clean start: a later HasUnsavedChanges() tells of a write
        // by the service, and the file holds known totals when a save fails.
        store->Save();
        progress = std::make_unique<ProgressService>(config, *store);
        progress->Load();
        return *progress;
    }

    // Owns the service that Start returns by reference. A second Start in the same test would
    // destroy the first service and leave that reference dangling.
    std::unique_ptr<ProgressService> progress;
};

// What the shop asks, against the cash there is.
struct SpendCase {
    // Also becomes the test's name suffix, so it must be unique and made of characters GoogleTest
    // accepts there, with no spaces.
    const char* name;
    int cash;
    // 0: buy character 1 (120), 1: buy weapon 1 (80), 2: upgrade weapon 0 to level 1 (100).
    int action;
    Spend answer;
    int cashLeft;
    const char* key;  // the per-item key a purchase writes
    // Compared after a purchase that went through. A refusal must leave the key absent, so the 0
    // in those rows is not read.
    int keyValue;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SpendCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const SpendCase& c, std::ostream* out) { *out << c.name; }

class SpendTest : public ProgressServiceTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(SpendTest, PaysWritesMarksAndSavesOrChangesNothing) {
    const SpendCase& c = GetParam();
    ProgressService& service = Start(c.cash);
    const Game::Domain::PlayerModel player(config.PlayersMap.at(1));
    const Game::Domain::WeaponModel bought(config.WeaponsMap.at(1), service.Model());
    const Game::Domain::WeaponModel upgraded(config.WeaponsMap.at(0), service.Model());
    Redraws redraws;
    // The observer and the log capture start after the load and after the models are built, so the
    // counts below belong to the purchase alone.
    service.Model().AddObserver(redraws);
    Engine::LogCapture log;

    const Spend answer = c.action == 0   ? service.BuyPlayer(player)
                         : c.action == 1 ? service.BuyWeapon(bought)
                                         : service.UpgradeWeapon(upgraded);
    // Redraws is a local that dies before the fixture's service, so it is taken off the record
    // while both still exist.
    service.Model().RemoveObserver(redraws);

    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(service.Model().Cash, c.cashLeft);
    // A second store read back from the file: what it shows was really saved, not merely held in
    // memory.
    const auto reopened = Reopen();
    if (answer == Spend::Done) {
        EXPECT_EQ(redraws.count, 1) << "the menu's counters redraw";
        EXPECT_THAT(log.Texts(Engine::LogLevel::Info), ElementsAre("GameModel. Save."));
        // The default of -1 tells a missing key from one stored as 0.
        EXPECT_EQ(reopened->GetInt(c.key, -1), c.keyValue);
        EXPECT_EQ(GameModel::Load(config, *reopened).Cash, c.cashLeft) << "saved at once";
    } else {
        EXPECT_EQ(redraws.count, 0);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_FALSE(store->HasUnsavedChanges()) << "nothing written";
        EXPECT_FALSE(store->HasKey(c.key));
    }
}

// The rows sit on both sides of each price: cash 120 buys the character and leaves 0, while 119 is
// refused and stays 119. The last row takes 100 from kMax to check the top of the range.
INSTANTIATE_TEST_SUITE_P(
    Shops, SpendTest,
    ::testing::Values(SpendCase{"CharacterWithCashToSpare", 200, 0, Spend::Done, 80, "1Player", 1},
                      SpendCase{"CharacterWithExactCash", 120, 0, Spend::Done, 0, "1Player", 1},
                      SpendCase{"CharacterOneShort", 119, 0, Spend::NotEnoughCash, 119, "1Player", 0},
                      SpendCase{"WeaponWithExactCash", 80, 1, Spend::Done, 0, "1Weapon", 1},
                      SpendCase{"WeaponWithNoCash", 0, 1, Spend::NotEnoughCash, 0, "1Weapon", 0},
                      SpendCase{"UpgradeWithExactCash", 100, 2, Spend::Done, 0, "0Lvl", 1},
                      SpendCase{"UpgradeOneShort", 99, 2, Spend::NotEnoughCash, 99, "0Lvl", 0},
                      SpendCase{"UpgradeFromTheLargestCash", kMax, 2, Spend::Done, kMax - 100, "0Lvl", 1}),
    [](const ::testing::TestParamInfo<SpendCase>& param) { return std::string(param.param.name); });

TEST_F(ProgressServiceTest, TrySpendTakesOffOnlyWhatTheCashCoversAndSavesNothing) {
    ProgressService& service = Start(50);
    Engine::LogCapture log;
    // A price of 0 is accepted and changes nothing. Of the next two, 51 is more than the 50 held
    // and is refused whole, while 50 is covered exactly and leaves 0.
    EXPECT_EQ(service.TrySpend(0), Spend::Done);
    EXPECT_EQ(service.TrySpend(51), Spend::NotEnoughCash);
    EXPECT_EQ(service.Model().Cash, 50);
    EXPECT_EQ(service.TrySpend(50), Spend::Done);
    EXPECT_EQ(service.Model().Cash, 0);
    EXPECT_EQ(service.TrySpend(1), Spend::NotEnoughCash);
    // A negative price would hand out cash: refused, naming it.
    try {
        service.TrySpend(-5);
        // Reached when nothing was thrown. The try block stands in for EXPECT_THROW because the
        // message is checked too; an exception of another type would escape and fail the test.
        ADD_FAILURE() << "a negative price was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_THAT(error.what(), HasSubstr("-5"));
    }
    EXPECT_EQ(service.Model().Cash, 0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(GameModel::Load(config, *Reopen()).Cash, 50) << "the purchases save, not TrySpend";
}

// A level's earnings banked into the totals, and the levels (kills needed 0, 5, 10, 10, max)
// that its kills open.
struct BankCase {
    const char* name;
    int cash, kills;        // stored totals before the level
    int cashLvl, killsLvl;  // the level's earnings
    int cashAfter, killsAfter;
    // Positions in config.Levels counted from 0, in the order BankLevel returns them, since
    // ElementsAreArray compares order as well.
    std::vector<int> opened;
};
void PrintTo(const BankCase& c, std::ostream* out) { *out << c.name; }

class BankTest : public ProgressServiceTest, public ::testing::WithParamInterface<BankCase> {};

TEST_P(BankTest, AddsTheEarningsSavesAndNamesTheOpenedLevels) {
    const BankCase& c = GetParam();
    ProgressService& service = Start(c.cash, c.kills);
    // The counters are set directly rather than through CountKill, so a row can pair cash and
    // kills freely, such as 25 cash with 0 kills.
    service.Model().CashLvl = c.cashLvl;
    service.Model().EnemiesLvl = c.killsLvl;
    ASSERT_EQ(service.Earnings().Cash, c.cashLvl);
    ASSERT_EQ(service.Earnings().Kills, c.killsLvl);
    Engine::LogCapture log;

    EXPECT_THAT(service.BankLevel(), ElementsAreArray(c.opened));
    EXPECT_EQ(service.Model().Cash, c.cashAfter);
    EXPECT_EQ(service.Model().Enemies, c.killsAfter);
    EXPECT_THAT(log.Texts(Engine::LogLevel::Info), ElementsAre("GameModel. Save."));
    // The level's counters are written as they stand.
    const std::string expected =
        "{\"SelectedPlayer\":0,\"SelectedWeapons\":[0,-1,-1,-1],\"Cash\":" + std::to_string(c.cashAfter) +
        ",\"CashLvl\":" + std::to_string(c.cashLvl) + ",\"Enemies\":" + std::to_string(c.killsAfter) +
        ",\"EnemiesLvl\":" + std::to_string(c.killsLvl) + "}";
    // Compared as text, so the order of the fields and the lack of spaces matter as well as the
    // values. A field added to the record's JSON will need adding to the expected string.
    EXPECT_EQ(Reopen()->GetString("model"), expected);
}

// A level is named when the old total was below its need and the new one reaches it. From 5 kills,
// 5 more make 10: level 1 (needs 5) was open already, levels 2 and 3 (need 10) open now. From 10
// to 11 nothing is crossed, so the list is empty.
INSTANTIATE_TEST_SUITE_P(
    Levels, BankTest,
    ::testing::Values(BankCase{"FirstLevel", 100, 0, 120, 7, 220, 7, {1}},
                      BankCase{"KillsReachTheRequirementExactly", 0, 4, 10, 1, 10, 5, {1}},
                      BankCase{"OneLevelOpensTwo", 0, 5, 30, 5, 30, 10, {2, 3}},
                      BankCase{"OneShortOpensNothing", 0, 5, 30, 4, 30, 9, {}},
                      BankCase{"AnOpenLevelIsNotNamedAgain", 0, 10, 5, 1, 5, 11, {}},
                      BankCase{"NothingEarnedStillSaves", 50, 3, 0, 0, 50, 3, {}},
                      BankCase{"CashStopsAtTheLargestInt", kMax - 10, 0, 25, 0, kMax, 0, {}},
                      BankCase{"KillsStopAtTheLargestIntAndOpenTheLast", 0, kMax - 1, 0, 5, 0, kMax, {4}}),
    [](const ::testing::TestParamInfo<BankCase>& param) { return std::string(param.param.name); });

TEST_F(ProgressServiceTest, KillsGrowTheLevelsCountersSaturatingAndUnsaved) {
    ProgressService& service = Start(0);
    Engine::LogCapture log;
    service.CountKill(10);
    service.CountKill(15);
    EXPECT_EQ(service.Earnings().Cash, 25);
    EXPECT_EQ(service.Earnings().Kills, 2);
    // 25 + kMax would overflow, so the cash stops at kMax. The kill itself still counts, making 3.
    service.CountKill(kMax);
    EXPECT_EQ(service.Earnings().Cash, kMax);
    EXPECT_EQ(service.Earnings().Kills, 3);
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ProgressServiceTest, ALevelIsBankedOnceUntilTheNextLoad) {
    ProgressService& service = Start(100, 2);
    service.CountKill(40);
    service.BankLevel();
    Engine::LogCapture log;
    // The level's counters still hold 40 cash and 1 kill, so adding them again would give 180 and
    // 4. The second call must leave 140 and 3 and name no level.
    EXPECT_TRUE(service.BankLevel().empty());
    EXPECT_EQ(service.Model().Cash, 140);
    EXPECT_EQ(service.Model().Enemies, 3);
    EXPECT_TRUE(log.Lines().empty()) << "not saved again";

    // The next level starts from the saved totals with its own counters at 0.
    service.Load();
    // Load clears the level's counters and lets BankLevel work again: 140 + 5 gives 145 and 3 + 1
    // gives 4.
    EXPECT_EQ(service.Earnings().Cash, 0);
    service.CountKill(5);
    service.BankLevel();
    EXPECT_EQ(service.Model().Cash, 145);
    EXPECT_EQ(service.Model().Enemies, 4);
}

// The menu and the level run share one record: each Load reads the store afresh into it, so
// its viewers stay and a change made under it (a reset, another run) is seen.
TEST_F(ProgressServiceTest, LoadReadsTheStoreIntoTheOneRecord) {
    ProgressService& service = Start(300, 9);
    GameModel& record = service.Model();
    Redraws redraws;
    record.AddObserver(redraws);
    // Gives the level's counters something other than 0, so the zeros after the load prove that it
    // cleared them.
    service.CountKill(10);

    // Changed in the store's memory without a Save, which is enough for Load to see it. Character
    // 7 is not configured, and the stored CashLvl of 99 must not come through.
    store->SetString("model", R"({"SelectedPlayer":7,"Cash":12,"CashLvl":99,"Enemies":4})");
    Engine::LogCapture log;
    EXPECT_EQ(&service.Load(), &record);
    EXPECT_EQ(record.Cash, 12);
    EXPECT_EQ(record.Enemies, 4);
    EXPECT_EQ(record.CashLvl, 0);
    EXPECT_EQ(record.EnemiesLvl, 0);
    EXPECT_EQ(record.SelectedPlayer, 0) << "repaired to a configured character";
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).size(), 1u);

    service.AddCash(1000);
    // The count runs since before CountKill and Load, so 1 also shows that neither of them
    // notified the observer; AddCash did.
    EXPECT_EQ(redraws.count, 1) << "still observed after the load";
    record.RemoveObserver(redraws);

    service.Reset();
    EXPECT_EQ(store->Count(), 0u);
    EXPECT_EQ(record.Cash, 1012) << "memory stays until the next load";
    service.Load();
    EXPECT_EQ(record.Cash, 150) << "a fresh record with DefaultCash";
}

TEST_F(ProgressServiceTest, LoadoutChoiceAndShortcutsSaveAtOnce) {
    // Both totals start at or next to the ceiling, so AddCash(1000) and AddKills(1) must clamp to
    // kMax. AddKills leaves its total unchanged and still accounts for one of the five saves.
    ProgressService& service = Start(kMax - 1, kMax);
    Engine::LogCapture log;
    EXPECT_TRUE(service.PutIntoCell(2, 1));
    EXPECT_FALSE(service.PutIntoCell(0, 2)) << "a filled cell keeps its weapon";
    service.ClearCell(0);
    service.SelectPlayer(2);
    service.AddCash(1000);
    service.AddKills(1);
    // kLoadoutCells is the first index past the last cell. It throws, unlike a filled cell, which
    // answers false.
    EXPECT_THROW(service.PutIntoCell(GameModel::kLoadoutCells, 1), std::out_of_range);
    EXPECT_EQ(log.Texts(Engine::LogLevel::Info).size(), 5u) << "one save per change, none for a refusal";

    const auto reopened = Reopen();
    const GameModel stored = GameModel::Load(config, *reopened);
    EXPECT_THAT(stored.SelectedWeapons, ElementsAre(-1, -1, 1, -1));
    EXPECT_EQ(stored.SelectedPlayer, 2);
    EXPECT_EQ(stored.Cash, kMax);
    EXPECT_EQ(stored.Enemies, kMax);
    // Nothing was bought here: putting weapon 1 into a cell also writes the per-item key that a
    // purchase writes.
    EXPECT_EQ(reopened->GetInt("1Weapon"), 1);
}

// As the game has always done: a save that fails leaves the record and the store's memory in
// agreement, the file at its last saved state, and the next save writes it all.
struct FailedSaveCase {
    const char* name;
    // The config is passed in because these lambdas are created outside the fixture and cannot
    // reach its members.
    std::function<void(ProgressService&, const Game::Config::GameConfig&)> act;
    int cash, kills;
    // Null when the action writes no per-item key; the checks on it are then skipped.
    const char* key;
};
void PrintTo(const FailedSaveCase& c, std::ostream* out) { *out << c.name; }

class FailedSaveTest : public ProgressServiceTest, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSaveTest, MemoryAndStoreAgreeAndTheNextSaveWritesIt) {
    const FailedSaveCase& c = GetParam();
    ProgressService& service = Start(200, 1);
    service.CountKill(30);
    {
        // Saves fail while this lives. The block ends before the checks, so the later Save can
        // succeed.
        FullDisk full;
        Engine::LogCapture log;
        c.act(service, config);
        // This line appears although the save failed, so it marks an attempt and not a success.
        EXPECT_THAT(log.Texts(Engine::LogLevel::Info), ElementsAre("GameModel. Save."));
        EXPECT_FALSE(log.Texts(Engine::LogLevel::Error).empty()) << "the store says why";
    }
    EXPECT_EQ(service.Model().Cash, c.cash);
    EXPECT_EQ(service.Model().Enemies, c.kills);
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_NE(store->LastSaveProblem(), Engine::KeyValueStore::SaveProblem::None);
    const GameModel inStore = GameModel::FromJson(store->GetString("model"), *store);
    EXPECT_EQ(inStore.Cash, c.cash);
    EXPECT_EQ(inStore.Enemies, c.kills);
    if (c.key) {
        EXPECT_EQ(store->GetInt(c.key), 1);
    }

    // The file still holds what Start saved, 200 cash and 1 kill.
    const GameModel onDisk = GameModel::Load(config, *Reopen());
    EXPECT_EQ(onDisk.Cash, 200);
    EXPECT_EQ(onDisk.Enemies, 1);

    // A later load reads what memory holds, not the older file.
    EXPECT_EQ(service.Load().Cash, c.cash);
    ASSERT_TRUE(store->Save());
    const auto reopened = Reopen();
    EXPECT_EQ(GameModel::Load(config, *reopened).Cash, c.cash);
    if (c.key) {
        EXPECT_EQ(reopened->GetInt(c.key), 1);
    }
}

// Banking adds the 30 cash and 1 kill counted beforehand: 230 and 2. The purchase takes 80 from
// 200 and leaves the counted kill unbanked: 120 and 1.
INSTANTIATE_TEST_SUITE_P(
    FullDisk, FailedSaveTest,
    ::testing::Values(
        FailedSaveCase{"Banking", [](ProgressService& s, const Game::Config::GameConfig&) { s.BankLevel(); },
                       230, 2, nullptr},
        FailedSaveCase{"Purchase",
                       [](ProgressService& s, const Game::Config::GameConfig& config) {
                           const Game::Domain::WeaponModel weapon(config.WeaponsMap.at(1), s.Model());
                           // The purchase answers Done even though its save failed, since the
                           // change stands in memory.
                           EXPECT_EQ(s.BuyWeapon(weapon), Spend::Done);
                       },
                       120, 1, "1Weapon"}),
    [](const ::testing::TestParamInfo<FailedSaveCase>& param) { return std::string(param.param.name); });

}  // namespace
