// The built-in player (--autoplay) through the real game: it gets from the menu into levels and
// back by its own taps, stops after its level budget, and its level lines add up to what the
// game saved.

#include "engine/storage/KeyValueStore.h"
#include "game/domain/GameModel.h"
#include "game/flow/GameRun.h"
#include "game/level/GameManager.h"
#include "game/level/player/PlayerController.h"
#include "game/states/GamePlayState.h"
#include "game/ui/MenuManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>
#include <string>
#include <vector>

namespace {

struct LevelLine {
    int level = 0;
    int kills = 0;
    int cash = 0;
    int frames = 0;
};

std::vector<LevelLine> LevelLines(const GameRun& game) {
    static const std::regex line(
        R"(Autoplay: level (\d+): (won|lost), \d+\.\d s, (\d+) kills, (\d+) cash earned, (\d+) frames, worst frame \d+\.\d ms)");
    std::vector<LevelLine> lines;
    for (const std::string& text : game.Lines(Engine::LogLevel::Info)) {
        std::smatch m;
        if (std::regex_search(text, m, line))
            lines.push_back({std::stoi(m[1]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])});
    }
    return lines;
}

TEST(Autoplay, PlaysItsLevelsThroughTheScreensAndTheLinesMatchTheSavedTotals) {
    GameRun game({1280, 720}, false, {"--autoplay", "--levels", "2"});
    // Two levels of at most 75 s at 60 frames each, with the menus between.
    int frames = 0;
    while (game.Run().Running() && frames < 12000) frames += game.Run().RunFrames(100);
    ASSERT_FALSE(game.Run().Running()) << "the player quits on its own after its levels";
    EXPECT_EQ(game.Run().Finish(), 0);

    const std::vector<LevelLine> lines = LevelLines(game);
    ASSERT_EQ(lines.size(), 2u);
    int kills = 0, cash = 0;
    for (const LevelLine& l : lines) {
        EXPECT_GE(l.level, 1);
        EXPECT_GT(l.frames, 60) << "a level lasts longer than a second";
        kills += l.kills;
        cash += l.cash;
    }
    EXPECT_GT(kills, 0) << "the character fired while the player stood";
    // Into each level by taps on the menu's buttons, back by the game-over window's.
    EXPECT_TRUE(game.LogContains("Change state Game.States.GamePlayState"));
    const nlohmann::json stored =
        nlohmann::json::parse(game.Store().GetString(Game::Domain::GameModel::kModelKey, "{}"));
    EXPECT_EQ(stored.value("Enemies", -1), kills) << "every kill on the lines was saved, no other";
    EXPECT_GE(stored.value("Cash", -1), 0);
    EXPECT_LE(stored.value("Cash", -1), 100 + cash) << "the start cash plus the earnings, less the buys";
}

TEST(Autoplay, SpendsTheCashAtTheMenuBeforeItPicksALevel) {
    GameRun game({1280, 720}, false, {"--autoplay", "--levels", "1"});
    game.Frames(2);  // the menu is up; the player's first tap opens the weapon window
    ASSERT_NE(game.Menu(), nullptr);
    Game::Domain::GameModel& model = game.Menu()->Model;
    model.Cash = 1000;
    model.SetChanged();
    model.Save();
    int frames = 0;
    while (!game.LogContains("Change state Game.States.GameLoadLevelState") && frames < 3000)
        frames += game.Run().RunFrames(10);
    ASSERT_TRUE(game.LogContains("Change state Game.States.GameLoadLevelState")) << "a level was picked";
    // The SMG (350) bought and put in the first free cell, the Medic (500) bought and chosen for
    // its health, then the cheapest upgrade (the pistol's, 150): nothing left it can afford.
    const nlohmann::json stored =
        nlohmann::json::parse(game.Store().GetString(Game::Domain::GameModel::kModelKey, "{}"));
    EXPECT_EQ(stored["SelectedWeapons"], nlohmann::json::parse("[0,1,-1,-1]"));
    EXPECT_EQ(stored["SelectedPlayer"], 1);
    EXPECT_EQ(game.Store().GetInt("1Weapon"), 1);
    EXPECT_EQ(game.Store().GetInt("1Player"), 1);
    EXPECT_EQ(game.Store().GetInt("0Lvl"), 1);
    EXPECT_EQ(stored["Cash"], 0);
}

// The three styles, 20 s into the first level: stand never touches the screen (the character
// never walks, yet fires from where it stands); kite walks and never lets go (not one shot);
// fight does both.
TEST(Autoplay, EachStylePlaysTheLevelItsOwnWay) {
    struct Case {
        const char* style;
        bool walks, fires;
    };
    for (const Case& c : {Case{"stand", false, true}, Case{"kite", true, false}, Case{"fight", true, true}}) {
        SCOPED_TRACE(c.style);
        GameRun game({1280, 720}, false, {"--autoplay", "--autoplay-style", c.style, "--levels", "1"});
        auto play = [&] { return dynamic_cast<Game::States::GamePlayState*>(game.State()); };
        for (int i = 0; i < 300 && !play(); ++i) game.Frames(10);
        ASSERT_NE(play(), nullptr) << "the player went into a level";
        int shots = 0;
        for (int frame = 0; frame < 20 * 60 && play(); ++frame) {
            game.Frames(1);
            if (!play()) break;
            const auto& weapons = play()->GetGameManager()->Player->Weapons;
            for (const auto& weapon : weapons) shots = std::max(shots, weapon->Rounds - weapon->RoundsLeft);
        }
        int walks = 0;
        for (const std::string& line : game.Lines(Engine::LogLevel::Info))
            walks += line == "Change state Game.Level.Player.PlayerWalkState";
        EXPECT_EQ(walks > 0, c.walks) << walks << " walks";
        EXPECT_EQ(shots > 0, c.fires) << shots << " shots";
    }
}

}  // namespace
