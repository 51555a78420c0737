// Stored progress: loading, saving, the per-item keys and documents of other shapes.

#include "DomainFixture.h"

#include "game/domain/GameModel.h"

#include "engine/base/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Game::Domain::GameModel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using GameModelTest = DomainFixture;

TEST_F(GameModelTest, EmptyStoreGivesAFreshRecordWithDefaultCashAndWritesNothing) {
    const GameModel model = GameModel::Load(config, *store);
    EXPECT_EQ(model.SelectedPlayer, 0);
    EXPECT_THAT(model.SelectedWeapons, ElementsAre(0, -1, -1, -1));
    // The 150 is the fixture's DefaultCash, used because the store holds no record at all.
    EXPECT_EQ(model.Cash, 150);
    EXPECT_EQ(model.Enemies, 0);
    EXPECT_EQ(model.CashLvl, 0);
    EXPECT_EQ(model.EnemiesLvl, 0);
    EXPECT_EQ(store->Count(), 0u);
    EXPECT_FALSE(store->HasUnsavedChanges());
}

TEST_F(GameModelTest, SaveWritesTheSixMembersInOrderCompactAndFlushes) {
    GameModel model = GameModel::Load(config, *store);
    model.Cash = 220;
    model.CashLvl = 120;
    model.Enemies = 7;
    model.EnemiesLvl = 7;
    Engine::LogCapture log;
    model.Save();

    // The whole text is compared, so a change in member order or spacing fails here even if the
    // values are right.
    EXPECT_EQ(
        store->GetString("model"),
        R"({"SelectedPlayer":0,"SelectedWeapons":[0,-1,-1,-1],"Cash":220,"CashLvl":120,"Enemies":7,"EnemiesLvl":7})");
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_THAT(log.Texts(Engine::LogLevel::Info), ElementsAre("GameModel. Save."));
    // The second store reads the same file, so it finds the text only because Save flushed it.
    EXPECT_EQ(Reopen()->GetString("model"), store->GetString("model"));
}

TEST_F(GameModelTest, LoadZeroesTheLevelCountersAndKeepsTheRest) {
    store->SetString(
        "model",
        R"({"SelectedPlayer":2,"SelectedWeapons":[1,-1,0,2],"Cash":35,"CashLvl":35,"Enemies":9,"EnemiesLvl":4})");
    const GameModel model = GameModel::Load(config, *store);
    EXPECT_EQ(model.SelectedPlayer, 2);
    EXPECT_THAT(model.SelectedWeapons, ElementsAre(1, -1, 0, 2));
    EXPECT_EQ(model.Cash, 35);
    EXPECT_EQ(model.Enemies, 9);
    // The document holds 35 and 4 for these two, but they count for one level and start again at
    // zero on each load. Cash and Enemies keep their stored totals.
    EXPECT_EQ(model.CashLvl, 0);
    EXPECT_EQ(model.EnemiesLvl, 0);
}

// Documents the writer never produces: what each reads as.
struct ShapeCase {
    const char* name;
    const char* document;
    int selectedPlayer;
    std::array<int, 4> weapons;
    int cash;
    int enemies;
};

// Joins the store and configuration of the fixture with one ShapeCase per run.
class DocumentShapeTest : public DomainFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(DocumentShapeTest, ReadsAsDecided) {
    const ShapeCase& shape = GetParam();
    store->SetString("model", shape.document);
    Engine::LogCapture log;
    const GameModel model = GameModel::Load(config, *store);
    // These shapes are accepted without complaint, unlike the unreadable documents further down.
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Exception).empty());
    EXPECT_EQ(model.SelectedPlayer, shape.selectedPlayer);
    EXPECT_EQ(model.SelectedWeapons, shape.weapons);
    EXPECT_EQ(model.Cash, shape.cash);
    EXPECT_EQ(model.Enemies, shape.enemies);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DocumentShapeTest,
    ::testing::Values(
        // Members missing take the fresh values; DefaultCash belongs to an empty store only.
        ShapeCase{"OnlyCash", R"({"Cash":40})", 0, {0, -1, -1, -1}, 40, 0},
        ShapeCase{"EmptyObject", "{}", 0, {0, -1, -1, -1}, 0, 0},
        ShapeCase{"OutOfOrderWithExtras",
                  R"({"Enemies":3,"Hats":[1],"Cash":5,"SelectedPlayer":1,"Version":2})",
                  1,
                  {0, -1, -1, -1},
                  5,
                  3},
        ShapeCase{"ShortLoadoutIsPadded", R"({"SelectedWeapons":[2]})", 0, {2, -1, -1, -1}, 0, 0},
        ShapeCase{"EmptyLoadoutArray", R"({"SelectedWeapons":[]})", 0, {-1, -1, -1, -1}, 0, 0},
        ShapeCase{"LongLoadoutIsCut", R"({"SelectedWeapons":[2,1,0,-1,1,2]})", 0, {2, 1, 0, -1}, 0, 0}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.name); });

// Each document fails in its own way: cut off, not an object, text for a number, text inside the
// loadout, an exponent form for an integer, and a number too large for a 32-bit int.
TEST_F(GameModelTest, UnreadableDocumentGivesZeroCashAndAnExceptionLine) {
    for (const char* document :
         {"{\"Cash\":", "[1,2]", R"({"Cash":"lots"})", R"({"SelectedWeapons":[0,"x"]})", R"({"Cash":1e3})",
          R"({"Enemies":99999999999})"}) {
        SCOPED_TRACE(document);
        store->SetString("model", document);
        Engine::LogCapture log;
        const GameModel model = GameModel::Load(config, *store);
        // Zero and not the default 150: a record exists, even though it cannot be read, so the
        // starting cash is not handed out again.
        EXPECT_EQ(model.Cash, 0);
        EXPECT_THAT(model.SelectedWeapons, ElementsAre(0, -1, -1, -1));
        EXPECT_EQ(log.Texts(Engine::LogLevel::Exception).size(), 1u);
        // The stored text is left for the next save to replace.
        EXPECT_EQ(store->GetString("model"), document);
    }
}

TEST_F(GameModelTest, ExceptionLineNamesTheMember) {
    store->SetString("model", R"({"Cash":"lots"})");
    Engine::LogCapture log;
    GameModel::Load(config, *store);
    ASSERT_EQ(log.Texts(Engine::LogLevel::Exception).size(), 1u);
    // The message gives the path of the member inside the document, then what was expected there.
    EXPECT_THAT(log.Texts(Engine::LogLevel::Exception)[0], HasSubstr("/Cash: expected an integer"));
}

TEST_F(GameModelTest, PerItemKeysAndTheirDefaults) {
    // Built straight from the store without Load, since the per-item keys do not depend on the
    // stored document.
    GameModel model(*store);
    EXPECT_EQ(model.LoadWeaponLvl(2), 0);
    EXPECT_FALSE(model.LoadWeaponIsAvailable(2, false));
    // With no key stored, the answer is whatever default the caller passes in.
    EXPECT_TRUE(model.LoadWeaponIsAvailable(2, true));
    EXPECT_FALSE(model.LoadPlayerIsAvailable(1, false));

    model.SaveWeaponLvl(2, 3);
    model.SaveWeaponIsAvailable(2);
    model.SavePlayerIsAvailable(1);
    // A key is the item's number followed by a suffix, so weapon 2 uses "2Lvl" and "2Weapon" while
    // player 1 uses "1Player".
    EXPECT_EQ(store->GetInt("2Lvl"), 3);
    EXPECT_EQ(store->GetInt("2Weapon"), 1);
    EXPECT_EQ(store->GetInt("1Player"), 1);
    EXPECT_EQ(model.LoadWeaponLvl(2), 3);
    EXPECT_TRUE(model.LoadWeaponIsAvailable(2, false));
    EXPECT_TRUE(model.LoadPlayerIsAvailable(1, false));
    // Only Save and Remove flush.
    EXPECT_TRUE(store->HasUnsavedChanges());
    // The level can be read through the same store but has not reached the file yet, so a caller
    // has to call Save to make it last.
    EXPECT_FALSE(Reopen()->HasKey("2Lvl"));
}

// The stored values are 2, 0, a float 1.0 and the text "1". None is the integer 1, so each reads
// as not owned, even when the default is true: the default counts only while the key is missing.
TEST_F(GameModelTest, OwnershipIsOnlyExactlyOne) {
    GameModel model(*store);
    store->SetInt("0Weapon", 2);
    store->SetInt("1Weapon", 0);
    store->SetFloat("2Weapon", 1.0f);
    store->SetString("0Player", "1");
    for (int type = 0; type < 3; ++type) {
        EXPECT_FALSE(model.LoadWeaponIsAvailable(type, true)) << type;
        EXPECT_FALSE(model.LoadWeaponIsAvailable(type, false)) << type;
    }
    EXPECT_FALSE(model.LoadPlayerIsAvailable(0, true));
}

TEST_F(GameModelTest, RemoveDeletesEveryKeyAndTheNextLoadIsFresh) {
    GameModel model = GameModel::Load(config, *store);
    model.Cash = 999;
    // The per-item keys are written before Save, so its flush puts them in the file along with the
    // document and Remove has all of them to delete.
    model.SaveWeaponLvl(1, 2);
    model.SaveWeaponIsAvailable(1);
    model.SavePlayerIsAvailable(2);
    model.Save();

    Engine::LogCapture log;
    model.Remove();
    EXPECT_EQ(model.Cash, 999);  // the record in memory is left alone
    EXPECT_EQ(store->Count(), 0u);
    // Remove writes the same log line as Save.
    EXPECT_THAT(log.Texts(Engine::LogLevel::Info), ElementsAre("GameModel. Save."));

    // Opened after Remove, so an empty store here shows that the deletion reached the file and not
    // just memory.
    const auto reopened = Reopen();
    EXPECT_EQ(reopened->Count(), 0u);
    const GameModel fresh = GameModel::Load(config, *reopened);
    EXPECT_EQ(fresh.Cash, 150);
    EXPECT_EQ(fresh.LoadWeaponLvl(1), 0);
    EXPECT_FALSE(fresh.LoadWeaponIsAvailable(1, false));
    // Weapon 0 has no key either; the true is the default passed in.
    EXPECT_TRUE(fresh.LoadWeaponIsAvailable(0, true));
    EXPECT_FALSE(fresh.LoadPlayerIsAvailable(2, false));
}

TEST_F(GameModelTest, CopiesReadTheStoreAfreshAndMeetOnlyThroughSave) {
    GameModel menu = GameModel::Load(config, *store);
    GameModel level = GameModel::Load(config, *store);
    level.CashLvl = 30;
    level.Cash += level.CashLvl;
    level.Save();
    // Each model holds its own copy of the record, so the level's 150 + 30 = 180 reaches the store
    // but not menu. Saving menu now would write its 150 over the 180, so a model has to be loaded
    // again after another one has saved.
    EXPECT_EQ(menu.Cash, 150);
    EXPECT_EQ(GameModel::Load(config, *store).Cash, 180);
}

}  // namespace
