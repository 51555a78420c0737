// Progress that cannot be saved is not lost in silence: the store keeps it and tries again, the
// player is told why, and a headless run that ends with it unsaved ends with a failure.

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/flow/GameRun.h"
#include "game/level/GameManager.h"
#include "game/states/GamePlayState.h"
#include "support/FullDisk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kLeave = "PlayCanvas/GamePlayHud/SafeArea/LeaveButton";
const std::string kConfirmLeave = "ConfirmCanvas/ConfirmHud/Panel/ConfirmButton";
const std::string kNotice = "SaveNoticeCanvas/SaveNotice";

bool Shown(GameRun& game, const std::string& path) {
    Engine::GameObject* object = game.Find(path);
    return object && object->ActiveInHierarchy();
}

// Into the first level, where it earned 40 cash and 2 kills.
void PlayALevel(GameRun& game) {
    game.Frames(10);
    auto* play = dynamic_cast<Game::States::GamePlayState*>(game.State());
    ASSERT_NE(play, nullptr) << "the level did not start";
    play->GetGameManager()->Model.CashLvl = 40;
    play->GetGameManager()->Model.EnemiesLvl = 2;
}

TEST(SaveFailure, ALevelsEarningsThatCannotBeSavedAreKeptShownAndSavedAtTheNextChance) {
    GameRun game({1920, 1080}, false, {"--level", "1"});
    PlayALevel(game);
    EXPECT_FALSE(Shown(game, kNotice));
    {
        FullDisk full;
        // Leaving, once confirmed, opens the game-over window, which adds the earnings and saves.
        game.Tap(kLeave);
        game.Tap(kConfirmLeave);
        game.Frames(1);
    }
    ASSERT_TRUE(Shown(game, kNotice)) << "the player is told";
    EXPECT_NE(game.Find(kNotice + "/SaveNoticeText")
                  ->GetComponent<Engine::UI::Text>()
                  ->GetText()
                  .find("Progress not saved"),
              std::string::npos);
    EXPECT_TRUE(game.Store().HasUnsavedChanges()) << "kept in memory";
    EXPECT_NE(game.Store().GetString("model").find("\"CashLvl\":40"), std::string::npos);

    // Room again: the next save point writes what the failed one could not.
    ASSERT_TRUE(game.Store().Save());
    game.Frames(1);
    EXPECT_FALSE(Shown(game, kNotice));
    EXPECT_EQ(game.Run().Finish(), 0);
}

TEST(SaveFailure, ARunThatEndsWithProgressUnsavedEndsWithAFailure) {
    GameRun game({1920, 1080}, false, {"--level", "1"});
    PlayALevel(game);
    FullDisk full;
    game.Tap(kLeave);
    game.Tap(kConfirmLeave);
    game.Frames(1);
    EXPECT_NE(game.Run().Finish(), 0) << "the last try at quitting failed too";
}

}  // namespace
