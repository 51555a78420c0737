// The keyboard and the gamepad beside the touch screen, through the real frame loop: the pad's
// stick walks, Esc or Start pauses a level (resume, or leave as the play HUD's button does),
// Tab, the shoulder buttons and the number keys pick the held weapon, the pad rumbles on hits
// and kills unless switched off, the menu's focus moves and presses, and Esc backs out of the
// menu's settings.

#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/GameStartBehaviour.h"
#include "game/core/Context.h"
#include "game/flow/GameRun.h"
#include "game/level/GameManager.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerView.h"
#include "game/managers/HudManager.h"
#include "game/settings/GameSettings.h"
#include "game/states/GamePlayState.h"
#include "game/states/LevelControls.h"
#include "game/ui/MenuManager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace {

using Engine::GamepadButton;
using Engine::KeyCode;
using Game::States::GamePlayState;

const std::string kWorldButton = "MenuCanvas/MainMenu/SafeArea/ButtonBar/WorldButton";
const std::string kSettingsButton = "MenuCanvas/MainMenu/Windows/WorldWindow/Content/SafeArea/SettingsButton";
const std::string kSettings = "SettingsCanvas/SettingsHud";
const std::string kPause = "PauseCanvas/PauseHud";
const std::string kGameOver = "GameOverCanvas/GameOverHud";

class Controls : public testing::Test {
protected:
    GameRun game;
    std::vector<Engine::RumblePulse> pulses;

    GamePlayState* Play() { return dynamic_cast<GamePlayState*>(game.State()); }
    Game::GameManager& Manager() { return *Play()->GetGameManager(); }
    Game::Level::Player::PlayerController& Player() { return *Manager().Player; }
    Engine::UI::FocusNavigator& Focus() { return Engine::UI::UISystem::Get().Focus(); }

    void StartLevel() {
        game.Tap(kWorldButton);
        ASSERT_TRUE(game.TapFirstLevelSlot());
        for (int i = 0; i < 30 && !Play(); ++i) game.Frames(1);
        ASSERT_NE(Play(), nullptr) << "the level did not start";
        game.Frames(3);
    }

    bool Shown(const std::string& path) {
        Engine::GameObject* object = game.Find(path);
        return object && object->ActiveInHierarchy();
    }
    std::string FocusedName() {
        Engine::Behaviour* b = Focus().Focused();
        return b ? b->GetGameObject().GetName() : "";
    }
    void RecordRumble() {
        Engine::Input::SetRumbleHandler([this](const Engine::RumblePulse& p) {
            pulses.push_back(p);
            return true;
        });
    }
    void Key(KeyCode key) { game.Run().HoldKey(key, 1); }
    void Pad(GamepadButton button) { game.Run().HoldPadButton(button, 1); }
};

TEST_F(Controls, ThePadsStickWalksTheCharacter) {
    game.Frames(2);
    StartLevel();
    const glm::vec3 from = Play()->GetPlayerView()->Position();
    game.Run().HoldStick({1.0f, 0.0f}, 90);
    const glm::vec3 to = Play()->GetPlayerView()->Position();
    EXPECT_GT(to.x - from.x, 1.0f) << "right on the stick walks towards +x";
    EXPECT_LT(std::abs(to.z - from.z), 0.5f);
    EXPECT_TRUE(game.LogContains("Change state Game.Level.Player.PlayerWalkState"));

    // A resting stick with drift inside the dead zone does not walk.
    game.Frames(30);
    const glm::vec3 rest = Play()->GetPlayerView()->Position();
    game.Run().HoldStick({0.1f, -0.15f}, 60);
    EXPECT_LT(glm::length(Play()->GetPlayerView()->Position() - rest), 0.01f);
}

TEST_F(Controls, EscPausesTheLevelAndResumesItAndLeavingFromThePauseEndsTheLevelAsALoss) {
    game.Frames(2);
    StartLevel();
    EXPECT_FALSE(Focus().IsEnabled()) << "while the level plays, the arrows walk";

    Key(KeyCode::Escape);
    ASSERT_TRUE(Shown(kPause));
    EXPECT_TRUE(Focus().IsEnabled());
    const float pausedAt = Engine::Time::GameTime();
    const glm::vec3 at = Play()->GetPlayerView()->Position();
    game.Run().HoldAxes(1.0f, 0.0f, 60);  // walking keys do nothing while paused
    EXPECT_EQ(Engine::Time::GameTime(), pausedAt) << "the level's clock stands";
    EXPECT_LT(glm::length(Play()->GetPlayerView()->Position() - at), 1e-4f);

    Key(KeyCode::Escape);  // again: back to the level
    EXPECT_FALSE(Shown(kPause));
    game.Frames(10);
    EXPECT_GT(Engine::Time::GameTime(), pausedAt);
    EXPECT_FALSE(Focus().IsEnabled());

    // Start pauses too; the focus comes with the first press of the D-pad (on "resume", the
    // button nearest the centre), moves down to "leave", and A presses it.
    Pad(GamepadButton::Start);
    ASSERT_TRUE(Shown(kPause));
    Pad(GamepadButton::DPadDown);
    EXPECT_EQ(FocusedName(), "ResumeButton");
    ASSERT_NE(Focus().Highlight(), nullptr);
    Pad(GamepadButton::DPadDown);
    EXPECT_EQ(FocusedName(), "LeaveButton");
    Pad(GamepadButton::A);
    game.Frames(1);
    // It asks first, over the pause window; B answers "keep playing", back to the pause.
    ASSERT_TRUE(Shown("ConfirmCanvas/ConfirmHud"));
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    Pad(GamepadButton::B);
    EXPECT_FALSE(Shown("ConfirmCanvas/ConfirmHud"));
    ASSERT_TRUE(Shown(kPause));
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f) << "still paused";
    game.Tap(kPause + "/Panel/LeaveButton");
    ASSERT_TRUE(Shown("ConfirmCanvas/ConfirmHud"));
    game.Tap("ConfirmCanvas/ConfirmHud/Panel/ConfirmButton");
    EXPECT_FALSE(Shown(kPause));
    EXPECT_TRUE(Play()->IsGameOver());
    EXPECT_TRUE(Shown(kGameOver + "/Panel/LoseText"));
    EXPECT_GT(Engine::Time::TimeScale(), 0.0f) << "the clock runs again behind the game-over window";

    // Esc on the game-over window opens no pause; the focus there presses "back to menu".
    Key(KeyCode::Escape);
    EXPECT_FALSE(Shown(kPause));
    Key(KeyCode::DownArrow);
    EXPECT_EQ(FocusedName(), "BackToMenuButton");
    Key(KeyCode::Return);
    game.Frames(3);
    EXPECT_EQ(Play(), nullptr) << "back at the menu";
    EXPECT_TRUE(Focus().IsEnabled());
}

TEST_F(Controls, ATouchHidesTheFocusAndTheNextPressBringsItBack) {
    game.Frames(2);
    StartLevel();
    Key(KeyCode::Escape);
    Key(KeyCode::UpArrow);
    ASSERT_EQ(FocusedName(), "ResumeButton");
    game.TapAt({100, 100});  // on the backdrop: nothing pressed, the focus goes
    EXPECT_FALSE(Focus().IsShown());
    EXPECT_EQ(Focus().Highlight(), nullptr);
    EXPECT_TRUE(Shown(kPause));
    Key(KeyCode::Return);  // shows it again where it was, without pressing
    EXPECT_EQ(FocusedName(), "ResumeButton");
    EXPECT_TRUE(Shown(kPause));
    Key(KeyCode::Return);
    EXPECT_FALSE(Shown(kPause));
}

TEST_F(Controls, TabTheShouldersAndTheNumberKeysPickTheHeldWeapon) {
    game.Frames(2);
    game.Menu()->Model.SelectedWeapons = {0, 3, -1, 1};
    game.Menu()->Model.Save();
    StartLevel();
    ASSERT_EQ(Player().Weapons.size(), 3u);
    auto held = [&] { return Player().Model.Weapon ? Player().Model.Weapon->Type : -1; };
    ASSERT_EQ(held(), 0);

    struct Step {
        const char* what;
        std::function<void()> press;
        int expected;
    };
    const Step steps[] = {
        {"Tab", [&] { Key(KeyCode::Tab); }, 3},
        {"Tab", [&] { Key(KeyCode::Tab); }, 1},
        {"Tab wraps round", [&] { Key(KeyCode::Tab); }, 0},
        {"left shoulder wraps back", [&] { Pad(GamepadButton::LeftShoulder); }, 1},
        {"right shoulder", [&] { Pad(GamepadButton::RightShoulder); }, 0},
        {"2", [&] { Key(KeyCode::Alpha2); }, 3},
        {"4: no fourth weapon", [&] { Key(KeyCode::Alpha4); }, 3},
        {"3", [&] { Key(KeyCode::Alpha3); }, 1},
        {"1", [&] { Key(KeyCode::Alpha1); }, 0},
    };
    for (const Step& step : steps) {
        step.press();
        EXPECT_EQ(held(), step.expected) << step.what;
        EXPECT_TRUE(Player().Model.Weapon->IsActive) << step.what;
    }
    // Not while paused.
    Key(KeyCode::Escape);
    Key(KeyCode::Tab);
    EXPECT_EQ(held(), 0);
}

TEST_F(Controls, ThePadRumblesOnHitsAndKillsUnlessSwitchedOff) {
    game.Frames(2);
    StartLevel();
    RecordRumble();
    Player().Damage(1);
    game.Frames(1);
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0].Seconds, Game::States::LevelControls::kHitPulse.Seconds);
    Manager().Model.EnemiesLvl += 1;
    game.Frames(1);
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(pulses[1].Seconds, Game::States::LevelControls::kKillPulse.Seconds);
    game.Frames(5);
    EXPECT_EQ(pulses.size(), 2u) << "one pulse per kill";

    game.Settings().SetRumble(false);
    Player().Damage(1);
    Manager().Model.EnemiesLvl += 2;
    game.Frames(2);
    EXPECT_EQ(pulses.size(), 2u);
    EXPECT_FALSE(game.Settings().Rumble());
}

TEST_F(Controls, EscAndBCloseTheSettingsAndTheArrowsWalkTheMenusButtons) {
    game.Frames(2);
    game.Tap(kWorldButton);
    for (bool pad : {false, true}) {
        game.Tap(kSettingsButton);
        ASSERT_TRUE(Shown(kSettings));
        if (pad)
            Pad(GamepadButton::B);
        else
            Key(KeyCode::Escape);
        game.Frames(1);
        EXPECT_FALSE(Shown(kSettings));
    }
    Key(KeyCode::Escape);  // nothing open over the menu: nothing happens
    EXPECT_TRUE(Shown("MenuCanvas/MainMenu"));

    // The focus inside the settings panel only, and Return presses the focused button.
    game.Tap(kSettingsButton);
    Key(KeyCode::DownArrow);
    ASSERT_TRUE(Focus().IsShown());
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        Engine::GameObject* panel = game.Find(kSettings);
        Engine::Transform* node = &Focus().Focused()->GetTransform();
        bool inside = false;
        for (; node; node = node->GetParent()) inside = inside || &node->GetGameObject() == panel;
        EXPECT_TRUE(inside) << FocusedName() << " is not in the settings panel";
        seen.push_back(FocusedName());
        Key(KeyCode::DownArrow);
    }
    // Down and down again ends on the row of buttons at the bottom; to the close button at the right.
    for (int i = 0; i < 4; ++i) Key(KeyCode::RightArrow);
    EXPECT_EQ(FocusedName(), "Close");
    Key(KeyCode::Return);
    game.Frames(1);
    EXPECT_FALSE(Shown(kSettings));
}

}  // namespace
