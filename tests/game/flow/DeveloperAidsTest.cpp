// The frame-rate overlay and the cartridge tag, and the switches of the settings panel that
// reach them.

#include "app/EngineSystems.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RichText.h"
#include "game/GameStartBehaviour.h"
#include "game/flow/GameRun.h"
#include "game/tatool/TAShowFPS.h"
#include "game/ui/GameConstants.h"

#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {
const std::string kSettings = "SettingsCanvas/SettingsHud/Panel/";
}

// At a steady 50 frames per second on a 1080-pixel screen the overlay reads "FPS: 50.00" and
// "间隔: 0.02", at y 540 and 565, and caps the frame rate at 100 while it is there.
using DeveloperAidsOverlay = EngineFixture;

TEST_F(DeveloperAidsOverlay, FrameRateOverlayMeasuresOnTheRealClock) {
    Engine::HeadlessOptions options;
    options.FrameStep = 1.0 / 50.0;
    options.Width = 1920;
    options.Height = 1080;
    Engine::FrameLoop loop(std::make_unique<Engine::HeadlessBackend>(options));
    Engine::EngineSystems systems(loop);
    Engine::GameObject& object = Engine::GameObject::Create("Overlay");
    TAShowFPS& overlay = object.AddComponent<TAShowFPS>();
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 100);
    for (int i = 0; i < 30; ++i) loop.RunFrame();
    EXPECT_NEAR(overlay.FPS(), 50.0f, 0.01f);
    EXPECT_EQ(overlay.FpsLabel(), "FPS: 50.00");
    EXPECT_EQ(overlay.IntervalLabel(), "间隔: 0.02");
    EXPECT_FLOAT_EQ(overlay.FpsRect().y, 540.0f);
    EXPECT_FLOAT_EQ(overlay.IntervalRect().y, 565.0f);
    EXPECT_FLOAT_EQ(overlay.FpsRect().x, 20.0f);
}

TEST(DeveloperAids, CartridgeTagDrawsTheIconThenTheCount) {
    const auto runs = Engine::UI::RichText::Parse(Game::GameConstants::CartridgeIconString() + " 12");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].kind, Engine::UI::RichTextRun::Kind::Sprite);
    EXPECT_EQ(runs[0].sheet, "CartridgeIcon");
    EXPECT_EQ(runs[0].spriteIndex, 0);
    EXPECT_EQ(runs[1].text, " 12");
}

// The overlay is off by default; the settings' switch brings it (cap 100) and takes it away
// (the player's cap again), and the frame-rate choice sets the cap.
TEST(DeveloperAids, SettingsSwitchTheOverlayAndTheFrameCap) {
    GameRun game;
    game.Frames(2);
    EXPECT_EQ(game.Start()->FpsOverlay(), nullptr);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    game.Tap("MenuCanvas/MainMenu/SafeArea/ButtonBar/WorldButton");
    game.Tap("MenuCanvas/MainMenu/Windows/WorldWindow/Content/SafeArea/SettingsButton");
    auto dropdown = [&](const char* name) {
        return game.Find(kSettings + name)->GetComponent<Engine::UI::Dropdown>();
    };
    dropdown("FPS counter choice")->SetValue(1);
    game.Frames(1);
    EXPECT_NE(game.Start()->FpsOverlay(), nullptr);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 100);
    dropdown("FPS counter choice")->SetValue(0);
    game.Frames(1);
    EXPECT_EQ(game.Start()->FpsOverlay(), nullptr);
    dropdown("Frame rate choice")->SetValue(0);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 30);
}

TEST(DeveloperAids, ShowFpsOnTheCommandLineShowsTheOverlayWhateverTheSettings) {
    GameRun game({1920, 1080}, false, {"--show-fps"});
    game.Frames(2);
    EXPECT_NE(game.Start()->FpsOverlay(), nullptr);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 100);
}
