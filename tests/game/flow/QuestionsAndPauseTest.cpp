// The questions asked before what cannot be undone and the touch pause, through the real screens:
// taps on the play HUD's leave and pause buttons and on the windows they open, checked against
// the level's clock, its zombies, the game-over window and what the store keeps.

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/GameStartBehaviour.h"
#include "game/config/GameConfig.h"
#include "game/core/Context.h"
#include "game/domain/GameModel.h"
#include "game/flow/GameRun.h"
#include "game/level/GameManager.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/enemy/EnemyView.h"
#include "game/states/GamePlayState.h"
#include "game/ui/MenuManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a whole game by tapping objects at these paths, then checks that a question or pause
// window holds the level still and that only the confirming button has a lasting effect. Stillness
// is judged by comparing the game clock and the zombies' positions before and after a run of
// frames. Saving is judged from outside the live model, by counting log lines after a mark and by
// loading the record again from the store.
const std::string kWorldButton = "MenuCanvas/MainMenu/SafeArea/ButtonBar/WorldButton";
// Ends in a slash, so a button name is appended directly; the window paths below do not and need
// "/Panel/...".
const std::string kHud = "PlayCanvas/GamePlayHud/SafeArea/";
const std::string kQuestion = "ConfirmCanvas/ConfirmHud";
const std::string kPause = "PauseCanvas/PauseHud";
const std::string kGameOver = "GameOverCanvas/GameOverHud";

class QuestionsAndPause : public testing::Test {
protected:
    GameRun game;

    // Null while any other state is current, which is how StartLevel sees that the level has not
    // begun. The state is looked up on every call, so no pointer is kept across a state change.
    Game::States::GamePlayState* Play() { return dynamic_cast<Game::States::GamePlayState*>(game.State()); }
    // A missing object and an inactive one both count as not shown, so false does not tell whether
    // the window exists.
    bool Shown(const std::string& path) {
        Engine::GameObject* object = game.Find(path);
        return object && object->ActiveInHierarchy();
    }

    // Waits up to 30 frames for the play state instead of a fixed number. It returns void because
    // the ASSERT macros leave the function with a plain return.
    void StartLevel() {
        game.Frames(2);
        game.Tap(kWorldButton);
        ASSERT_TRUE(game.TapFirstLevelSlot());
        for (int i = 0; i < 30 && !Play(); ++i) game.Frames(1);
        ASSERT_NE(Play(), nullptr) << "the level did not start";
    }

    // Counts saves by exact match with the model's log line, so rewording that message makes the
    // count 0. Pass a LogSize() taken earlier to leave out the saves before it.
    int Saves(std::size_t from) const {
        int n = 0;
        for (const std::string& line : game.Lines(Engine::LogLevel::Info, from))
            n += line == "GameModel. Save.";
        return n;
    }
    // Loads a separate model from the store, so cash that was changed only in the running game
    // does not show up here.
    int StoredCash() {
        const auto& config = *game.Start()->Context()->Get<Game::Config::GameConfig>();
        return Game::Domain::GameModel::Load(config, game.Store()).Cash;
    }

    // Copies the positions, so a list taken earlier stays fixed while the zombies move. Enemies
    // without a view are skipped; two lists are equal only if count, order and coordinates all
    // match.
    std::vector<glm::vec3> Zombies() {
        std::vector<glm::vec3> at;
        for (const auto* enemy : Play()->GetGameManager()->Enemies)
            if (enemy->View()) at.push_back(enemy->View()->GetTransform().GetPosition());
        return at;
    }
};

TEST_F(QuestionsAndPause, LeaveAsksFirstAndOnlyLeaveInTheQuestionEndsTheLevelAndSavesOnce) {
    StartLevel();
    game.Frames(180);  // zombies come
    // Set directly, so the sum to be banked is known without having to kill anything.
    Play()->GetGameManager()->Model.CashLvl = 30;
    const int cashBefore = StoredCash();
    const std::size_t mark = game.LogSize();

    game.Tap(kHud + "LeaveButton");
    ASSERT_TRUE(Shown(kQuestion));
    EXPECT_FALSE(Play()->IsGameOver());
    EXPECT_FALSE(Shown(kGameOver));
    // Read once the question is open, since the clock may still have moved on before that. A
    // stopped clock adds nothing, so the comparison below can be exact.
    const float askedAt = Engine::Time::GameTime();
    const std::vector<glm::vec3> zombies = Zombies();
    game.Frames(60);
    EXPECT_EQ(Engine::Time::GameTime(), askedAt) << "the level stands while it asks";
    EXPECT_EQ(Zombies(), zombies);
    EXPECT_EQ(Saves(mark), 0) << "a tap on leave alone saves nothing";

    game.Tap(kQuestion + "/Panel/CancelButton");  // keep playing
    EXPECT_FALSE(Shown(kQuestion));
    game.Frames(10);
    EXPECT_GT(Engine::Time::GameTime(), askedAt) << "the level goes on";
    EXPECT_FALSE(Play()->IsGameOver());
    EXPECT_EQ(Saves(mark), 0);
    EXPECT_EQ(StoredCash(), cashBefore);

    game.Tap(kHud + "LeaveButton");
    game.Tap(kQuestion + "/Panel/ConfirmButton");
    EXPECT_FALSE(Shown(kQuestion));
    EXPECT_TRUE(Play()->IsGameOver());
    EXPECT_TRUE(Shown(kGameOver + "/Panel/LoseText"));
    EXPECT_GT(Engine::Time::TimeScale(), 0.0f) << "the clock runs again behind the game-over window";
    // The mark dates from before the first tap on leave, so this single save covers the cancelled
    // question as well as the confirmed one. With 100 stored before, the store now holds 130.
    EXPECT_EQ(Saves(mark), 1);
    EXPECT_EQ(StoredCash(), cashBefore + 30);
}

// The settings panel's reset: cancel keeps the progress; confirm deletes it and loads the game
// scene again, whose fresh start-up opens a menu on the default progress.
TEST_F(QuestionsAndPause, ResetAsksFirstAndOnlyResetInTheQuestionDeletesTheProgressAndStartsOver) {
    const std::string settings = "SettingsCanvas/SettingsHud/Panel/";
    game.Frames(2);
    const int startingCash = StoredCash();
    game.Tap(kWorldButton);
    game.Tap("MenuCanvas/MainMenu/Windows/WorldWindow/Content/SafeArea/SettingsButton");
    game.Tap(settings + "AddCash");
    ASSERT_GT(StoredCash(), startingCash) << "add cash saves the progress";
    const int addedCash = StoredCash();

    game.Tap(settings + "Reset");
    ASSERT_TRUE(Shown(kQuestion));
    game.Tap(kQuestion + "/Panel/CancelButton");
    game.Frames(2);
    EXPECT_FALSE(Shown(kQuestion));
    EXPECT_EQ(StoredCash(), addedCash) << "cancel keeps the progress";

    // Marked after the first start-up, so its own state-change line is not counted among the
    // starts below.
    const std::size_t before = game.LogSize();
    game.Tap(settings + "Reset");
    game.Tap(kQuestion + "/Panel/ConfirmButton");
    game.Frames(4);
    int starts = 0;
    for (const std::string& line : game.Lines(Engine::LogLevel::Info, before))
        starts += line == "Change state Game.States.GameInitializeState";
    EXPECT_EQ(starts, 1) << "the game scene came again with a start-up of its own";
    ASSERT_NE(game.Menu(), nullptr) << "the fresh start opened the menu";
    EXPECT_EQ(game.Menu()->Model.Cash, startingCash);
    EXPECT_EQ(StoredCash(), startingCash);
}

TEST_F(QuestionsAndPause, ThePauseButtonStopsTheClockAndTheZombiesAndResumeGoesOn) {
    StartLevel();
    game.Frames(180);
    // Two empty lists would compare equal, and the check that the zombies stand still would then
    // prove nothing.
    ASSERT_FALSE(Zombies().empty());
    game.Tap(kHud + "PauseButton");
    ASSERT_TRUE(Shown(kPause));
    const float pausedAt = Engine::Time::GameTime();
    const std::vector<glm::vec3> zombies = Zombies();
    game.Frames(60);
    EXPECT_EQ(Engine::Time::GameTime(), pausedAt);
    EXPECT_EQ(Zombies(), zombies) << "the zombies stand";

    // Leave from the pause asks too; keeping on playing comes back to the pause window.
    game.Tap(kPause + "/Panel/LeaveButton");
    ASSERT_TRUE(Shown(kQuestion));
    // Closing the question must not restart the clock, because the pause window beneath it still
    // holds the level.
    game.Tap(kQuestion + "/Panel/CancelButton");
    EXPECT_TRUE(Shown(kPause));
    game.Frames(10);
    EXPECT_EQ(Engine::Time::GameTime(), pausedAt) << "still paused";

    game.Tap(kPause + "/Panel/ResumeButton");
    EXPECT_FALSE(Shown(kPause));
    game.Frames(30);
    EXPECT_GT(Engine::Time::GameTime(), pausedAt);
    EXPECT_NE(Zombies(), zombies) << "they walk again";
    EXPECT_FALSE(Play()->IsGameOver());
}

}  // namespace
