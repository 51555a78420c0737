// The game through its real frame loop and scripted taps: start-up, the menu bar and windows,
// the level window and the settings panel, a reload and a progress reset.

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/resources/Localization.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameStartBehaviour.h"
#include "game/config/GameConfig.h"
#include "game/core/Context.h"
#include "game/domain/GameModel.h"
#include "game/flow/GameRun.h"
#include "game/states/GameInitializeState.h"
#include "game/states/GameMenuState.h"
#include "game/states/GamePlayState.h"
#include "game/states/GameStateManager.h"
#include "game/ui/MenuManager.h"
#include "game/ui/hud/ButtonMainMenuView.h"
#include "game/ui/hud/LevelSlotView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

const std::string kBar = "MenuCanvas/MainMenu/SafeArea/ButtonBar/";
const std::string kWindows = "MenuCanvas/MainMenu/Windows/";
const std::string kWorld = kWindows + "WorldWindow/Content/SafeArea/";
const std::string kSettings = "SettingsCanvas/SettingsHud/Panel/";
const char* const kButtons[] = {"PlayerButton", "WeaponButton", "WorldButton"};
const char* const kWindowNames[] = {"PlayerWindow", "WeaponWindow", "WorldWindow"};

// The flow's and the character's state lines; each enemy's machine logs its own switches too.
std::vector<std::string> StateLines(const GameRun& game, std::size_t from = 0) {
    std::vector<std::string> lines;
    for (const std::string& text : game.Lines(Engine::LogLevel::Info, from))
        if (text.rfind("Change state ", 0) == 0 && text.find("Game.Level.Enemy.") == std::string::npos)
            lines.push_back(text);
    return lines;
}

float WindowX(GameRun& game, int window) {
    return game.Find(kWindows + kWindowNames[window])
        ->GetComponent<Engine::UI::RectTransform>()
        ->GetAnchoredPosition()
        .x;
}

nlohmann::json StoredModel(GameRun& game) {
    return nlohmann::json::parse(game.Store().GetString(Game::Domain::GameModel::kModelKey, "{}"));
}

std::string CashShown(GameRun& game) {
    return game.Find("MenuCanvas/SafeArea/Counters/Cash")->GetComponent<Engine::UI::Text>()->GetText();
}

}  // namespace

TEST(MenuScenario, StartUpOpensTheMenuAfterTwoStateLines) {
    GameRun game;
    game.Frames(2);
    ASSERT_NE(dynamic_cast<Game::States::GameMenuState*>(game.State()), nullptr);
    EXPECT_EQ(StateLines(game), (std::vector<std::string>{"Change state Game.States.GameInitializeState",
                                                          "Change state Game.States.GameMenuState"}));
    ASSERT_NE(game.Menu(), nullptr);
    EXPECT_EQ(game.Menu()->Model.Cash, 100) << "a new player starts with DefaultCash";
    EXPECT_TRUE(game.Find("MenuCanvas/MainMenu")->ActiveSelf());
    EXPECT_TRUE(game.Find(kBar.substr(0, kBar.size() - 1))->ActiveSelf());
    EXPECT_EQ(CashShown(game), "100");
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(Engine::Application::VSyncCount(), 0);
    EXPECT_TRUE(Engine::Application::RunInBackground());
    EXPECT_FALSE(Engine::Screen::AllowsPortrait());
}

// The root context is published as the start-up's last step: the first states see it unset, and
// the configuration is registered once however often the objects are injected.
TEST(MenuScenario, TheContextIsPublishedAfterTheFirstStatesAndHoldsOneConfiguration) {
    GameRun game;
    std::vector<bool> publishedDuringSwitch;
    const int listener = Engine::Log::AddListener([&](Engine::LogLevel, std::string_view text) {
        if (text.rfind("Change state ", 0) == 0)
            publishedDuringSwitch.push_back(game.Start()->Context() != nullptr);
    });
    game.Frames(2);
    Engine::Log::RemoveListener(listener);
    EXPECT_EQ(publishedDuringSwitch, (std::vector<bool>{false, false}));
    Injection::Context& context = *game.Start()->Context();
    Game::Config::GameConfig* config = context.Get<Game::Config::GameConfig>();
    context.Get<Game::States::GameStateManager>()->SwitchToState<Game::States::GameInitializeState>();
    EXPECT_EQ(context.Get<Game::Config::GameConfig>(), config) << "the kept state installs it once";
    EXPECT_NE(dynamic_cast<Game::States::GameMenuState*>(game.State()), nullptr);
}

// Each bar button puts its window at x = 0 and the others whole screen widths (in canvas units)
// to its sides, and gives its button 1.4 shares of the bar once the tweens settle.
TEST(MenuScenario, BarButtonsMoveTheWindowsAndReproportionTheBar) {
    struct Case {
        glm::ivec2 screen;
        float canvasWidth;  // screen width in canvas units (the canvases match 1080 in height)
    };
    for (const Case& c :
         {Case{{1920, 1080}, 1920.0f}, Case{{2340, 1080}, 2340.0f}, Case{{1600, 1200}, 1440.0f}}) {
        GameRun game(c.screen);
        game.Frames(2);
        for (int chosen : {2, 0, 1}) {
            SCOPED_TRACE("screen " + std::to_string(c.screen.x) + " chosen " + std::to_string(chosen));
            game.Tap(kBar + kButtons[chosen]);
            game.Frames(20);  // the 0.16 s tweens settle
            for (int window = 0; window < 3; ++window)
                EXPECT_NEAR(WindowX(game, window), c.canvasWidth * static_cast<float>(window - chosen), 0.5f);
            const float big = 1.4f / 3.0f, small = (1.0f - big) / 2.0f;
            float start = 0.0f;
            for (int button = 0; button < 3; ++button) {
                auto* view = game.Find(kBar + kButtons[button])->GetComponent<ButtonMainMenuView>();
                const float end = start + (button == chosen ? big : small);
                EXPECT_NEAR(view->SizeLeft(), start, 1e-4f);
                EXPECT_NEAR(view->SizeRight(), end, 1e-4f);
                start = end;
            }
        }
    }
}

// A second click while the first click's tweens run: both drive the same anchors, and the last
// to finish leaves the second click's layout.
TEST(MenuScenario, TwoQuickClicksEndInTheLastOnesLayout) {
    GameRun game;
    game.Frames(20);
    game.Run().Tap(kBar + kButtons[2]);  // 2 frames: its tweens are under way
    auto* first = game.Find(kBar + kButtons[0])->GetComponent<ButtonMainMenuView>();
    EXPECT_GT(Engine::ActiveTweenCount(first->Button()->GetComponent<Engine::UI::RectTransform>()), 0);
    game.Run().Tap(kBar + kButtons[1]);
    game.Frames(20);
    const float big = 0.466667f, small = 0.266667f;
    const float expected[3][2] = {{0, small}, {small, small + big}, {small + big, 1}};
    for (int button = 0; button < 3; ++button) {
        auto* view = game.Find(kBar + kButtons[button])->GetComponent<ButtonMainMenuView>();
        EXPECT_NEAR(view->SizeLeft(), expected[button][0], 1e-4f) << button;
        EXPECT_NEAR(view->SizeRight(), expected[button][1], 1e-4f) << button;
    }
    EXPECT_NEAR(WindowX(game, 1), 0.0f, 0.5f);
}

TEST(MenuScenario, EveryBarClickPlaysTheClickSoundOnce) {
    GameRun game;
    game.Frames(2);
    const std::uint64_t before = Engine::Audio::PlayCount();
    game.Tap(kBar + kButtons[2]);
    EXPECT_EQ(Engine::Audio::PlayCount(), before + 1);
    game.Tap(kBar + kButtons[2]);  // the chosen one again: the sound, nothing else
    EXPECT_EQ(Engine::Audio::PlayCount(), before + 2);
    EXPECT_NEAR(WindowX(game, 2), 0.0f, 0.5f);
}

TEST(MenuScenario, AddCashAndAddKillAreSavedAndShownAtOnce) {
    GameRun game;
    game.Frames(2);
    game.Tap(kBar + kButtons[2]);
    game.Tap(kWorld + "SettingsButton");
    ASSERT_TRUE(game.Find("SettingsCanvas/SettingsHud")->ActiveSelf());
    game.Tap(kSettings + "AddCash");
    game.Tap(kSettings + "AddKill");
    game.Tap(kSettings + "AddKill");
    EXPECT_EQ(CashShown(game), "1 100") << "grouped by thousands";
    const nlohmann::json stored = StoredModel(game);
    EXPECT_EQ(stored["Cash"], 1100);
    EXPECT_EQ(stored["Enemies"], 2);
    EXPECT_TRUE(game.LogContains("GameModel. Save."));
    game.Tap(kSettings + "Close");
    EXPECT_FALSE(game.Find("SettingsCanvas/SettingsHud")->ActiveSelf());
}

// The settings button pressed twice binds two mediators to the one panel: each of its buttons
// then acts once per mediator, and close closes both.
TEST(MenuScenario, SecondSettingsMediatorDoublesEveryAction) {
    GameRun game;
    game.Frames(2);
    game.Tap(kBar + kButtons[2]);
    game.Tap(kWorld + "SettingsButton");
    // The open panel covers the window: press the settings button through the code path.
    game.Find(kWorld + "SettingsButton")->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    game.Tap(kSettings + "AddCash");
    EXPECT_EQ(StoredModel(game)["Cash"], 2100);
    game.Tap(kSettings + "Close");
    EXPECT_FALSE(game.Find("SettingsCanvas/SettingsHud")->ActiveSelf());
    game.Run().TapAt(game.Run().WidgetCentre(kWorld + "SettingsButton") - glm::vec2(0, 0));
    EXPECT_TRUE(game.Find("SettingsCanvas/SettingsHud")->ActiveSelf()) << "the panel opens again";
    game.Tap(kSettings + "AddCash");
    EXPECT_EQ(StoredModel(game)["Cash"], 3100) << "one mediator: once";
}

TEST(MenuScenario, ResetStartsOverWithDefaultCashAndKeepsTheLanguage) {
    GameRun game;
    game.Frames(2);
    game.Tap(kBar + kButtons[2]);
    game.Tap(kWorld + "SettingsButton");
    game.Tap(kSettings + "AddCash");
    // Chinese from the language list, as a player picks it.
    auto* language = game.Find(kSettings + "Language choice")->GetComponent<Engine::UI::Dropdown>();
    language->SetValue(1);
    ASSERT_EQ(Engine::Localization::Get().SelectedLocale().Code, "zh-Hans");
    // The reset asks first; cancelling keeps everything.
    const int cash = StoredModel(game)["Cash"];
    game.Tap(kSettings + "Reset");
    ASSERT_TRUE(game.Find("ConfirmCanvas/ConfirmHud")->ActiveSelf());
    game.Tap("ConfirmCanvas/ConfirmHud/Panel/CancelButton");
    EXPECT_FALSE(game.Find("ConfirmCanvas/ConfirmHud")->ActiveSelf());
    EXPECT_EQ(StoredModel(game)["Cash"], cash) << "nothing reset";
    EXPECT_TRUE(game.Find("SettingsCanvas/SettingsHud")->ActiveSelf()) << "back at the settings";
    game.Tap(kSettings + "Reset");
    game.Tap("ConfirmCanvas/ConfirmHud/Panel/ConfirmButton");
    game.Frames(3);
    ASSERT_NE(game.Menu(), nullptr);
    EXPECT_EQ(game.Menu()->Model.Cash, 100);
    EXPECT_FALSE(game.Store().HasKey(Game::Domain::GameModel::kModelKey)) << "nothing saved since the reset";
    EXPECT_EQ(Engine::Localization::Get().SelectedLocale().Code, "zh-Hans");
    EXPECT_FALSE(game.Find("SettingsCanvas/SettingsHud")->ActiveSelf()) << "a fresh menu, settings closed";
    EXPECT_EQ(game.Find("MenuCanvas/MainMenu/Windows/WorldWindow/Content/SafeArea/LevelGrid")
                      ->GetComponent<Engine::UI::RectTransform>() != nullptr,
              true);
    EXPECT_EQ(CashShown(game), "100");
}

TEST(MenuScenario, ReloadWithTheMenuOpenEndsAtAFreshMenu) {
    GameRun game;
    game.Frames(2);
    game.Tap(kBar + kButtons[2]);
    Game::MenuManager* before = game.Menu();
    ASSERT_NE(before, nullptr);
    const std::size_t mark = game.LogSize();
    game.Start()->Reload();
    EXPECT_EQ(StateLines(game, mark),
              (std::vector<std::string>{"Change state Game.States.GameInitializeState",
                                        "Change state Game.States.GameMenuState"}));
    ASSERT_NE(game.Menu(), nullptr);
    ASSERT_NE(dynamic_cast<Game::States::GameMenuState*>(game.State()), nullptr);
    game.Frames(20);
    // The configured start window again, and one set of level slots.
    EXPECT_NEAR(WindowX(game, 0), 0.0f, 0.5f);
    int slots = 0;
    for (Engine::Transform* child : game.Find(kWorld + "LevelGrid")->GetTransform().GetChildren())
        slots += child->GetGameObject().ActiveSelf() && !child->GetGameObject().IsDestroyPending() ? 1 : 0;
    EXPECT_EQ(slots, 6);
}

std::vector<Engine::GameObject*> LevelSlots(GameRun& game) {
    std::vector<Engine::GameObject*> slots;
    for (Engine::Transform* child : game.Find(kWorld + "LevelGrid")->GetTransform().GetChildren())
        if (!child->GetGameObject().IsDestroyPending()) slots.push_back(&child->GetGameObject());
    return slots;
}

glm::vec2 Centre(Engine::GameObject* slot) {
    glm::vec3 corners[4];
    slot->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(corners);
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

TEST(MenuScenario, LockedLevelRefusesSilently) {
    GameRun game;
    game.Frames(2);
    game.Tap(kBar + kButtons[2]);
    const std::vector<Engine::GameObject*> slots = LevelSlots(game);
    ASSERT_EQ(slots.size(), 6u);
    const std::size_t mark = game.LogSize();
    game.TapAt(Centre(slots[1]));  // level 2 needs 15 kills; a new player has none
    game.Frames(3);
    EXPECT_NE(dynamic_cast<Game::States::GameMenuState*>(game.State()), nullptr);
    EXPECT_TRUE(StateLines(game, mark).empty());
    EXPECT_TRUE(game.Lines(Engine::LogLevel::Error, mark).empty());
    EXPECT_TRUE(game.Lines(Engine::LogLevel::Warning, mark).empty());
}

// An open level loads its scene next to the game scene and registers its view; with no level
// run in the game yet, the level goes again and the menu comes back, saying so.
TEST(MenuScenario, OpenLevelLoadsItsSceneAndStartsTheLevelRun) {
    GameRun game;
    game.Frames(2);
    game.Tap(kBar + kButtons[2]);
    const std::size_t mark = game.LogSize();
    // As the flow enters level loading, the menu is down: no manager, no windows, no counters.
    struct Seen {
        bool menuManager = true, menu = true, counters = true, world = true;
    } seen;
    bool entered = false;
    const int listener = Engine::Log::AddListener([&](Engine::LogLevel, std::string_view text) {
        if (text != "Change state Game.States.GameLoadLevelState") return;
        entered = true;
        seen = {game.Menu() != nullptr, game.Find("MenuCanvas/MainMenu")->ActiveSelf(),
                game.Find("MenuCanvas/SafeArea/Counters")->ActiveSelf(),
                game.Find(kWindows + "WorldWindow/Content")->ActiveSelf()};
    });
    game.TapAt(Centre(LevelSlots(game)[0]));
    Engine::Log::RemoveListener(listener);
    ASSERT_TRUE(entered);
    EXPECT_FALSE(seen.menuManager);
    EXPECT_FALSE(seen.menu);
    EXPECT_FALSE(seen.counters);
    EXPECT_FALSE(seen.world);
    game.Frames(4);
    EXPECT_EQ(StateLines(game, mark),
              (std::vector<std::string>{"Change state Game.States.GameLoadLevelState",
                                        "Change state Game.States.GamePlayState",
                                        "Change state Game.Level.Player.PlayerIdleAttackState"}));
    EXPECT_NE(dynamic_cast<Game::States::GamePlayState*>(game.State()), nullptr);
    EXPECT_NE(Engine::SceneManager::GetSceneByBuildIndex(1), nullptr) << "the level scene is loaded";
}

TEST(MenuScenario, ALevelWithSceneIndexZeroOnlyLogsTheError) {
    GameRun game;
    game.Frames(2);
    // The configuration as loaded, with the first level pointing at the game scene itself.
    Injection::Context& context = *game.Start()->Context();
    context.Get<Game::Config::GameConfig>()->Levels[0].SceneIndex = 0;
    context.Get<Game::States::GameStateManager>()->SwitchToState<Game::States::GameMenuState>();
    game.Tap(kBar + kButtons[2]);
    const std::size_t mark = game.LogSize();
    game.TapAt(Centre(LevelSlots(game)[0]));
    game.Frames(3);
    EXPECT_EQ(game.Lines(Engine::LogLevel::Error, mark),
              (std::vector<std::string>{"Incorrect index of the loaded scene. See README."}));
    EXPECT_TRUE(StateLines(game, mark).empty());
}

// Kills added in the settings show in the counter at once; the level window keeps the lock state
// of the menu's opening until the menu opens again.
TEST(MenuScenario, LocksFollowTheKillsOfTheMenusOpening) {
    GameRun game;
    game.Frames(2);
    game.Tap(kBar + kButtons[2]);
    auto info = [&](std::size_t slot) {
        return LevelSlots(game)[slot]->GetComponent<Game::UI::Hud::LevelSlotView>()->InfoText()->GetText();
    };
    auto locked = [&](std::size_t slot) {
        return LevelSlots(game)[slot]
            ->GetComponent<Game::UI::Hud::LevelSlotView>()
            ->LockedPanel()
            ->ActiveSelf();
    };
    EXPECT_FALSE(locked(0)) << "a level that needs no kills is open";
    EXPECT_TRUE(locked(1));
    EXPECT_EQ(info(1), "<color=red>15</color>");
    game.Tap(kWorld + "SettingsButton");
    for (int i = 0; i < 14; ++i) game.Tap(kSettings + "AddKill");
    EXPECT_EQ(game.Find("MenuCanvas/SafeArea/Counters/Kills")->GetComponent<Engine::UI::Text>()->GetText(),
              "14");
    EXPECT_TRUE(locked(1));
    Injection::Context& context = *game.Start()->Context();
    context.Get<Game::States::GameStateManager>()->SwitchToState<Game::States::GameMenuState>();
    game.Frames(2);
    EXPECT_TRUE(locked(1)) << "one kill short";
    EXPECT_EQ(info(1), "<color=red>1</color>");
    game.Menu()->Model.Enemies = 15;
    game.Menu()->Model.Save();
    context.Get<Game::States::GameStateManager>()->SwitchToState<Game::States::GameMenuState>();
    game.Frames(2);
    EXPECT_FALSE(locked(1)) << "exactly the kills needed";
}
