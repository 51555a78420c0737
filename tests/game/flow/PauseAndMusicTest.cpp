// What the game does around the play: pausing and muting while away, the music of each state,
// and the player's settings kept apart from the progress.

#include "engine/audio/Audio.h"
#include "engine/render/RenderScale.h"
#include "engine/resources/Localization.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Dropdown.h"
#include "game/GameStartBehaviour.h"
#include "game/audio/MusicPlayer.h"
#include "game/domain/GameModel.h"
#include "game/flow/GameRun.h"
#include "game/settings/GameSettings.h"
#include "game/ui/MenuManager.h"

#include <gtest/gtest.h>

// Every test here boots its own GameRun, runs two frames to reach the menu, then drives the game
// through application events, taps on object paths or calls on the settings. Results are read
// largely from engine-wide state such as the time scale, volumes, playing voices and render scale,
// so the checks see what reached the engine and not just what a game object holds. The settings
// tests open a second GameSettings on the same path, which shows that the values were written to
// the file.
TEST(PauseAndMusic, AwayFromTheGameItPausesAndMutesAndComesBackAsItWas) {
    GameRun game;
    game.Frames(2);
    // 0.8 and not full volume, so that coming back to a fixed 1.0 instead of the volume before the
    // pause would fail the last check in the loop.
    Engine::Audio::SetMasterVolume(0.8f);
    struct Case {
        Engine::ApplicationEvent away, back;
    };
    // The pairs run in turn on one game, so each later round starts from what the round before it
    // restored.
    for (const Case& c :
         {Case{Engine::ApplicationEvent::FocusLost, Engine::ApplicationEvent::FocusGained},
          Case{Engine::ApplicationEvent::Minimized, Engine::ApplicationEvent::Restored},
          Case{Engine::ApplicationEvent::EnteredBackground, Engine::ApplicationEvent::EnteredForeground}}) {
        SCOPED_TRACE(Engine::ApplicationEventName(c.away));
        Engine::Application::RaiseEvent(c.away);
        game.Frames(1);
        EXPECT_TRUE(game.Start()->IsPausedForFocus());
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
        EXPECT_FLOAT_EQ(Engine::Audio::MasterVolume(), 0.0f);
        Engine::Application::RaiseEvent(c.back);
        game.Frames(1);
        EXPECT_FALSE(game.Start()->IsPausedForFocus());
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
        EXPECT_FLOAT_EQ(Engine::Audio::MasterVolume(), 0.8f);
    }
    EXPECT_EQ(game.Menu()->Model.Cash, 100) << "nothing of the progress changed";
}

TEST(PauseAndMusic, TheMenuPlaysItsLoopAndALevelItsOwn) {
    GameRun game;
    game.Frames(2);
    // This pointer is used from the menu through the level and back, so the music player has to
    // outlive both state changes.
    auto* music = game.Find("GameStart")->GetComponent<Game::Audio::MusicPlayer>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Current(), Game::Audio::MusicPlayer::Track::Menu);
    const Engine::Audio::VoiceId menuVoice = music->CurrentVoice();
    EXPECT_NE(menuVoice, 0u);
    EXPECT_TRUE(Engine::Audio::IsPlaying(menuVoice));
    // The level starts: its loop fades in over the menu's; leaving it brings a new menu loop.
    game.Tap("MenuCanvas/MainMenu/SafeArea/ButtonBar/WorldButton");
    game.Tap("MenuCanvas/MainMenu/Windows/WorldWindow/Content/SafeArea/LevelGrid/LevelSlot");
    game.Frames(4);
    EXPECT_EQ(music->Current(), Game::Audio::MusicPlayer::Track::Level);
    const Engine::Audio::VoiceId levelVoice = music->CurrentVoice();
    EXPECT_NE(levelVoice, menuVoice);
    // The frames cover the fade only if each advances the clock by about 12.5 ms or more (1.5 s /
    // 120); a longer fade needs more frames here.
    game.Frames(120);  // the 1.5 s fade
    EXPECT_FALSE(Engine::Audio::IsPlaying(menuVoice)) << "the first menu loop faded out";
    EXPECT_TRUE(Engine::Audio::IsPlaying(levelVoice));
    game.Tap("PlayCanvas/GamePlayHud/SafeArea/LeaveButton");
    game.Tap("ConfirmCanvas/ConfirmHud/Panel/ConfirmButton");
    game.Tap("GameOverCanvas/GameOverHud/Panel/BackToMenuButton");
    game.Frames(2);
    EXPECT_EQ(music->Current(), Game::Audio::MusicPlayer::Track::Menu);
    EXPECT_NE(music->CurrentVoice(), levelVoice);
    EXPECT_TRUE(Engine::Audio::IsPlaying(music->CurrentVoice()));
}

TEST(PauseAndMusic, SettingsLiveInTheirOwnFileAndOutlastAProgressReset) {
    GameRun game;
    game.Frames(2);
    Game::Settings::GameSettings& settings = game.Settings();
    settings.SetMusicVolume(0.25f);
    settings.SetEffectsVolume(2.0f);  // out of range: kept at the most
    settings.SetFrameRateCap(45);     // between the two caps: the higher
    settings.SetLanguage("zh-Hans");
    EXPECT_NE(settings.Path(), game.Store().Path());
    // Removing the progress empties the store, while the settings stay readable because they are
    // kept under a different path.
    game.Menu()->Model.Remove();
    EXPECT_EQ(game.Store().Count(), 0u);
    Game::Settings::GameSettings reopened(settings.Path());  // read back from the file
    EXPECT_FLOAT_EQ(reopened.MusicVolume(), 0.25f);
    // The corrected values come back, not the ones asked for: 2.0 reads as 1.0 and 45 as 60.
    EXPECT_FLOAT_EQ(reopened.EffectsVolume(), 1.0f);
    EXPECT_EQ(reopened.FrameRateCap(), 60);
    EXPECT_EQ(reopened.Language(), std::optional<std::string>("zh-Hans"));
    reopened.Apply();
    EXPECT_FLOAT_EQ(Engine::Audio::GroupVolume(Engine::Audio::AudioGroup::Music), 0.25f);
}

// The render scale: automatic until chosen, listed on the settings screen in the language in
// use, stored with the other settings and handed to the renderer.
TEST(PauseAndMusic, TheRenderScaleIsChosenOnTheSettingsScreenAndKept) {
    GameRun game;
    game.Frames(2);
    Game::Settings::GameSettings& settings = game.Settings();
    EXPECT_EQ(settings.RenderScale(), Game::Settings::GameSettings::kAutomaticRenderScale);
    EXPECT_EQ(Engine::RenderScale::Setting(), Engine::RenderScaleController::kAutomatic);
    game.Tap("MenuCanvas/MainMenu/SafeArea/ButtonBar/WorldButton");
    game.Tap("MenuCanvas/MainMenu/Windows/WorldWindow/Content/SafeArea/SettingsButton");
    auto* choice = game.Find("SettingsCanvas/SettingsHud/Panel/Render scale choice")
                       ->GetComponent<Engine::UI::Dropdown>();
    ASSERT_NE(choice, nullptr);
    const std::vector<std::string> english = {"Automatic", "50%", "60%", "70%", "80%", "90%", "100%"};
    EXPECT_EQ(choice->GetOptions(), english);
    EXPECT_EQ(choice->GetValue(), 0);
    // The open dropdown must follow a language change without being built again. English is put
    // back afterwards because the locale is shared by the whole run.
    Engine::Localization::Get().SetSelectedLocale("zh-Hans");
    EXPECT_EQ(choice->GetOptions().front(), "自动");
    Engine::Localization::Get().SetSelectedLocale("en");

    // Entry 0 is automatic and a later entry i stands for 40 + 10 * i percent, so 1 gives 50 and 6
    // gives 100. The choice reaches the renderer without the test calling Apply.
    choice->SetValue(1);
    EXPECT_EQ(settings.RenderScale(), 50);
    EXPECT_EQ(Engine::RenderScale::Setting(), 50);
    struct Case {
        int Asked, Kept;
    };
    // 73 falls to the step 70, 140 and 20 stop at the ends 100 and 50, and 0 stays automatic
    // instead of being raised to 50.
    for (const Case& c : {Case{73, 70}, Case{100, 100}, Case{140, 100}, Case{20, 50}, Case{0, 0}}) {
        settings.SetRenderScale(c.Asked);
        const Game::Settings::GameSettings reopened(settings.Path());  // read back from the file
        EXPECT_EQ(reopened.RenderScale(), c.Kept) << "asked " << c.Asked;
    }
    settings.SetRenderScale(80);
    settings.Apply();
    EXPECT_EQ(Engine::RenderScale::Setting(), 80);
    // Coming from 80, this shows that automatic replaces a fixed scale already handed to the
    // renderer.
    settings.SetRenderScale(0);
    settings.Apply();
    EXPECT_EQ(Engine::RenderScale::Setting(), Engine::RenderScaleController::kAutomatic);
}
