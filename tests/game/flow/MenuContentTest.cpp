// What the menu shows on any screen: every caption in both languages, and the buttons kept out
// of the safe-area margins.

#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/storage/Json.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/config/GameConfig.h"
#include "game/flow/GameRun.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

glm::vec4 ScreenRect(Engine::GameObject* object) {
    glm::vec3 corners[4];
    object->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};  // left, bottom, right, top
}

}  // namespace

// Every caption of the game scene, and every name the configuration shows, has its text in the
// English and the Chinese table (a missing one would show its key, in English, to a Chinese player).
TEST(MenuContent, EveryCaptionIsInBothLanguages) {
    GameRun game;
    game.Frames(2);
    std::set<std::string> keys;
    Engine::World::Get().ForEach<Engine::UI::LocalizedText>(
        [&](Engine::UI::LocalizedText& text) { keys.insert(text.GetKey()); }, true);
    EXPECT_GT(keys.size(), 15u);
    const Game::Config::GameConfig config = Game::Config::GameConfig::Load();
    for (const auto& level : config.Levels) keys.insert(level.Label);
    for (const auto& player : config.Players) keys.insert(player.Label);
    for (const auto& weapon : config.Weapons) keys.insert(weapon.Label);
    keys.insert({"Off", "On"});
    for (const char* table : {"Locales/en", "Locales/zh-Hans"}) {
        const Engine::Json::Value strings = Engine::Resources::LoadJson(table);
        for (const std::string& key : keys)
            EXPECT_TRUE(strings.contains(key)) << table << " lacks \"" << key << "\"";
    }
}

// With --safe-area margins of 120 px left, 30 top, 90 right and 50 bottom the bar, the counters and the
// window titles stay inside them, on a wide phone and on a tablet.
TEST(MenuContent, ButtonsStayInsideTheSafeArea) {
    for (glm::ivec2 screen : {glm::ivec2(2340, 1080), glm::ivec2(1600, 1200)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        GameRun game(screen, false, {"--safe-area", "120,30,90,50"});
        game.Frames(3);
        Engine::UI::UISystem::Get().Layout();
        const glm::vec4 bar = ScreenRect(game.Find("MenuCanvas/MainMenu/SafeArea/ButtonBar"));
        EXPECT_NEAR(bar.x, 120.0f, 0.5f);
        EXPECT_NEAR(bar.y, 50.0f, 0.5f);
        EXPECT_NEAR(bar.z, screen.x - 90.0f, 0.5f);
        const glm::vec4 counters = ScreenRect(game.Find("MenuCanvas/SafeArea/Counters"));
        EXPECT_LE(counters.z, screen.x - 90.0f + 0.5f);
        EXPECT_LE(counters.w, screen.y - 30.0f + 0.5f);
        const glm::vec4 title =
            ScreenRect(game.Find("MenuCanvas/MainMenu/Windows/PlayerWindow/Content/SafeArea/Characters"));
        EXPECT_GE(title.x, 120.0f);
    }
}

// The preview is lit the same whatever a level left behind: while the menu camera is on, the
// start-up's ambient light and no fog; when it goes off, what was there before.
TEST(MenuContent, ThePreviewStandsInTheSameLightAfterAnyLevel) {
    GameRun game;
    game.Frames(2);
    const glm::vec3 studio = Engine::RenderSettings::AmbientSky;
    Engine::GameObject* menuCamera = game.Find("MenuCamera");
    ASSERT_TRUE(menuCamera && menuCamera->ActiveSelf());
    menuCamera->SetActive(false);
    const glm::vec3 dusk{0.6f, 0.1f, 0.1f};
    Engine::RenderSettings::AmbientSky = dusk;
    Engine::RenderSettings::FogEnabled = true;
    menuCamera->SetActive(true);
    EXPECT_EQ(Engine::RenderSettings::AmbientSky, studio);
    EXPECT_FALSE(Engine::RenderSettings::FogEnabled);
    menuCamera->SetActive(false);
    EXPECT_EQ(Engine::RenderSettings::AmbientSky, dusk);
    EXPECT_TRUE(Engine::RenderSettings::FogEnabled);
    Engine::RenderSettings::Reset();
}

// Nothing on the settings panel covers anything else (the heading, each row's caption and
// choice, the buttons), everything lies inside the panel, and the buttons are big enough for a
// finger, on a wide phone and on a tablet.
TEST(MenuContent, TheSettingsPanelKeepsItsPiecesApart) {
    for (glm::ivec2 screen : {glm::ivec2(2340, 1080), glm::ivec2(1600, 1200)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        GameRun game(screen);
        game.Frames(2);
        game.Tap("MenuCanvas/MainMenu/SafeArea/ButtonBar/WorldButton");
        game.Tap("MenuCanvas/MainMenu/Windows/WorldWindow/Content/SafeArea/SettingsButton");
        Engine::GameObject* panel = game.Find("SettingsCanvas/SettingsHud/Panel");
        ASSERT_TRUE(panel && panel->ActiveInHierarchy());
        Engine::UI::UISystem::Get().Layout();
        const glm::vec4 outer = ScreenRect(panel);
        std::vector<std::pair<std::string, glm::vec4>> pieces;
        for (Engine::Transform* child : panel->GetTransform().GetChildren())
            pieces.emplace_back(child->GetGameObject().GetName(), ScreenRect(&child->GetGameObject()));
        ASSERT_GE(pieces.size(), 17u) << "heading, six rows of two, four buttons";
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const auto& [name, r] = pieces[i];
            EXPECT_TRUE(r.x >= outer.x && r.y >= outer.y && r.z <= outer.z && r.w <= outer.w)
                << name << " leaves the panel";
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                const glm::vec4 o = pieces[j].second;
                const bool apart = r.z <= o.x || o.z <= r.x || r.w <= o.y || o.w <= r.y;
                EXPECT_TRUE(apart) << name << " overlaps " << pieces[j].first;
            }
        }
        for (const char* button : {"AddCash", "AddKill", "Reset", "Close"}) {
            const glm::vec4 r =
                ScreenRect(game.Find("SettingsCanvas/SettingsHud/Panel/" + std::string(button)));
            EXPECT_GE(r.w - r.y, 48.0f) << button;
            EXPECT_GE(r.z - r.x, 48.0f) << button;
        }
    }
}
