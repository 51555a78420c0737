// The run's progress is one record: the menu shows it, the level counts its kills in it, the
// game-over window banks them into it, and the next menu shows the same record with the totals,
// all through the start-up's one progress service.

#include "game/domain/ProgressService.h"
#include "game/flow/LevelRunFixture.h"

namespace {

using namespace LevelRunTests;

TEST_F(LevelRun, TheMenuAndTheLevelShareTheRunsOneRecord) {
    game.Frames(2);
    auto* progress = Context().Get<Game::Domain::ProgressService>();
    ASSERT_NE(progress, nullptr) << "the start-up installs the service";
    Game::Domain::GameModel* record = &game.Menu()->Model;
    EXPECT_EQ(record, &progress->Model());
    const int cashBefore = record->Cash;
    const int killsBefore = record->Enemies;

    StartLevel();
    EXPECT_EQ(&Manager().Model, record);
    EXPECT_EQ(&Manager().Progress(), progress);
    EXPECT_EQ(record->CashLvl, 0) << "the level starts from nothing earned";
    Manager().Progress().CountKill(15);
    Manager().Progress().CountKill(20);
    const std::size_t mark = game.LogSize();
    Leave();
    EXPECT_EQ(SaveLines(mark), 1);
    EXPECT_EQ(game.Find(kGameOver + "/Panel/CashPanel/CashLvl")->GetComponent<Engine::UI::Text>()->GetText(),
              "35");
    EXPECT_EQ(record->Cash, cashBefore + 35);
    EXPECT_EQ(record->Enemies, killsBefore + 2);

    game.Tap(kBackToMenu);
    game.Frames(2);
    ASSERT_NE(game.Menu(), nullptr);
    EXPECT_EQ(&game.Menu()->Model, record);
    EXPECT_EQ(record->CashLvl, 0) << "the menu read the store again";
    EXPECT_EQ(record->Cash, cashBefore + 35);
    EXPECT_EQ(Stored().Cash, cashBefore + 35);
    EXPECT_EQ(game.Find("MenuCanvas/SafeArea/Counters/Cash")->GetComponent<Engine::UI::Text>()->GetText(),
              std::to_string(cashBefore + 35));
}

}  // namespace
