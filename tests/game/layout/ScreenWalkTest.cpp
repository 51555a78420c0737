// Every screen of the menu and the level, walked through the real game with taps at five screen
// shapes and in both languages, each drawn and held to the layout rules (LayoutRules.h). One
// line per screen, shape and language goes to the standard output; the faults of a screen fail
// the test with the screen, shape and language named.

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/domain/GameModel.h"
#include "game/domain/WeaponModel.h"
#include "game/flow/GameRun.h"
#include "game/layout/LayoutRules.h"
#include "game/layout/ScreenWidgets.h"
#include "game/level/GameManager.h"
#include "game/level/player/PlayerController.h"
#include "game/scenes/GameSceneLayout.h"
#include "game/states/GamePlayState.h"
#include "game/ui/MenuManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Shape {
    const char* Name;  // also the test's name
    const char* Ratio;
    glm::ivec2 Size;
    friend void PrintTo(const Shape& shape, std::ostream* out) {
        *out << shape.Size.x << "x" << shape.Size.y << " (" << shape.Ratio << ")";
    }
};

const Shape kShapes[] = {{"Wide16x9", "16:9", {1280, 720}},
                         {"Tall19x9", "19.5:9", {2340, 1080}},
                         {"Tall20x9", "20:9", {2400, 1080}},
                         {"Tall21x9", "21:9", {2560, 1080}},
                         {"Tablet4x3", "4:3", {1024, 768}}};

const char* const kLanguages[] = {"en", "zh-Hans"};

const std::string kPlayLeave = "PlayCanvas/GamePlayHud/SafeArea/LeaveButton";
const std::string kBackToMenu = "GameOverCanvas/GameOverHud/Panel/BackToMenuButton";
const std::string kPauseLeave = "PauseCanvas/PauseHud/Panel/LeaveButton";
const std::string kConfirm = "ConfirmCanvas/ConfirmHud/Panel/ConfirmButton";
const std::string kCancel = "ConfirmCanvas/ConfirmHud/Panel/CancelButton";

std::map<std::string, std::string> Table(const std::string& code) {
    std::ifstream in(Engine::Resources::ResolvePath("Locales/" + code + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, std::string> table;
    const nlohmann::json parsed = nlohmann::json::parse(text.str());
    for (auto it = parsed.begin(); it != parsed.end(); ++it) table[it.key()] = it.value().get<std::string>();
    return table;
}

class ScreenWalk : public testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        _run = std::make_unique<GameRun>(GetParam().Size, true, std::vector<std::string>{}, false);
        _words.English = Table("en");
        _words.Chinese = Table("zh-Hans");
        _clear = Game::Scenes::GameSceneLayout::Load().BackgroundColor;
    }

    GameRun& game() { return *_run; }
    Game::Domain::GameModel& Progress() { return game().Menu()->Model; }
    Game::States::GamePlayState* Play() { return dynamic_cast<Game::States::GamePlayState*>(game().State()); }

    void Tap(const std::string& widget, int settle = 12) {
        game().Tap(widget);
        game().Frames(settle);
    }

    std::string FrameName(const std::string& screen, const std::string& language) const {
        std::string name = std::string(GetParam().Name) + "-" + language + "-";
        for (char c : screen) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
        return name + ".png";
    }

    // Draws the screen as it stands, in each language, and holds it to the rules.
    void Look(const std::string& screen, bool level = false) {
        for (const char* language : kLanguages) {
            Engine::Localization::Get().SetSelectedLocale(language);
            game().Frames(1);
            Engine::Renderer& renderer = *Engine::Renderer::Current();
            renderer.Render(GetParam().Size);
            const Engine::Image frame = renderer.ReadScreen();
            // LAYOUT_FRAMES=folder keeps every frame looked at, to be seen with the eyes too.
            if (const char* folder = std::getenv("LAYOUT_FRAMES"))
                frame.WritePng(std::filesystem::path(folder) / FrameName(screen, language));
            const auto widgets = ScreenWidgets::Gather(static_cast<float>(GetParam().Size.y));
            LayoutRules::Frame f;
            f.Pixels = &frame;
            f.ToReference = 720.0f / static_cast<float>(GetParam().Size.y);
            f.Level = level;
            f.ClearColor = {_clear[0], _clear[1], _clear[2], _clear[3]};
            _words.Language = language;
            auto faults = LayoutRules::Check(widgets, f, _words);
            int texts = 0, buttons = 0;
            for (const auto& w : widgets) {
                texts += w.Kind == LayoutRules::WidgetKind::Text;
                buttons += w.Kind == LayoutRules::WidgetKind::Button;
            }
            std::ostringstream line;
            line << "layout: " << GetParam().Size.x << "x" << GetParam().Size.y << " (" << GetParam().Ratio
                 << ") " << language << " | " << screen << " | " << texts << " texts, " << buttons
                 << " buttons: " << (faults.empty() ? "ok" : std::to_string(faults.size()) + " faults");
            std::cout << line.str() << std::endl;
            std::string detail;
            for (const auto& fault : faults) detail += "\n  " + fault.Rule + ": " + fault.Message;
            if (!faults.empty()) ADD_FAILURE() << line.str() << detail;
        }
        Engine::Localization::Get().SetSelectedLocale("en");
    }

    void SetCash(int cash) {
        Progress().Cash = cash;
        Progress().SetChanged();
        Progress().Save();
    }

    void StartFirstLevel() {
        Tap("WorldButton");
        ASSERT_TRUE(game().TapFirstLevelSlot());
        for (int i = 0; i < 60 && !Play(); ++i) game().Frames(1);
        ASSERT_NE(Play(), nullptr) << "the level did not start";
    }

    bool Reloading() {
        for (const auto& weapon : Play()->GetGameManager()->Player->Weapons)
            if (weapon->ReloadTimeElapsed > 0.3f) return true;
        return false;
    }

    std::unique_ptr<GameRun> _run;
    LayoutRules::Words _words;
    std::array<float, 4> _clear{};
};

TEST_P(ScreenWalk, EveryScreenKeepsTheLayoutRules) {
    game().Frames(20);
    ASSERT_NE(game().Menu(), nullptr);
    // The pictures of survivors, guns and levels are made one a drawn frame.
    for (int i = 0; i < 24; ++i) Engine::Renderer::Current()->Render(GetParam().Size);
    SetCash(100000);

    // The character shop: the chosen survivor, one not owned, one owned but not chosen.
    Look("characters: the chosen survivor");
    Tap("PlayerSlot1");
    Look("characters: a survivor not owned");
    Tap("BuyCharacterButton");
    Look("characters: a survivor owned, not chosen");
    Tap("SelectCharacterButton");

    // The weapon shop: nothing picked, a gun not owned, one owned mid-upgrade, one equipped at
    // its last level (with a second one equipped, so it can be removed).
    Tap("WeaponButton", 20);
    Look("weapons: nothing picked");
    Tap("WeaponSlot2");
    Look("weapons: a gun not owned");
    Tap("BuyWeaponButton");
    Tap("UpgradeWeaponButton");
    Look("weapons: a gun owned, mid-upgrade");
    Tap("EquipWeaponButton");
    for (const char* slot : {"WeaponSlot1", "WeaponSlot3"}) {  // a full loadout
        Tap(slot);
        Tap("BuyWeaponButton");
        Tap("EquipWeaponButton");
    }
    Tap("WeaponSlot0");
    for (int i = 0; i < 4; ++i) Tap("UpgradeWeaponButton");
    Look("weapons: an equipped gun at its last level");
    SetCash(0);
    Tap("WeaponSlot4");
    Tap("BuyWeaponButton");
    Look("cash prompt");
    Tap("PromptCloseButton");
    SetCash(100000);

    // The level list and the settings panel.
    Tap("WorldButton", 20);
    Look("levels: open and locked");
    Tap("SettingsButton");
    Look("settings");
    Tap("Reset");
    Look("settings: asking before a reset");
    Tap(kCancel);
    Tap("Close");

    // A level: the first one's walk hint, then a fight with a reload running.
    StartFirstLevel();
    game().Frames(30);
    Look("level: the first-level hint", true);
    // Esc pauses over the hint (a first touch, as on the pause button, takes the hint away).
    game().Run().HoldKey(Engine::KeyCode::Escape, 1);
    game().Frames(2);
    Look("level: paused over the hint");
    game().Run().HoldKey(Engine::KeyCode::Escape, 1);
    game().Frames(2);
    Tap("PauseButton", 2);
    Look("level: paused");
    Tap(kPauseLeave, 2);
    Look("level: asking before leaving, over the pause");
    Tap(kCancel, 2);
    Tap("ResumeButton", 2);
    game().Run().Drag(glm::vec2(GetParam().Size) * glm::vec2(0.3f, 0.4f),
                      glm::vec2(GetParam().Size) * glm::vec2(0.3f, 0.35f), 10);
    for (int i = 0; i < 1800 && !Reloading(); ++i) game().Frames(1);
    ASSERT_TRUE(Reloading()) << "no reload in 30 seconds of fighting";
    Look("level: mid-fight, a reload running", true);
    Tap(kPlayLeave, 2);
    Look("level: asking before leaving");
    Tap(kCancel, 2);
    Play()->GetGameManager()->FireGameOver(true);
    // The "cleared" beat comes first, then the window.
    for (int i = 0; i < 600 && Play()->IsInEndBeat(); ++i) game().Frames(1);
    game().Frames(30);
    Look("level: won");
    Tap(kBackToMenu, 30);

    StartFirstLevel();
    game().Frames(10);
    Tap(kPlayLeave, 2);
    Tap(kConfirm, 30);
    Look("level: lost");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenWalk, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& shape) {
                             return std::string(shape.param.Name);
                         });

}  // namespace
