// The game's start-up settings: the game's options, its build list, and scene 0, whose entry
// behaviour starts the game; with --platform, the platform's build list instead (PlatformLaunch.h).

#include "app/GameLaunch.h"

#include "app/PlatformLaunch.h"
#include "engine/render/RenderScale.h"
#include "engine/resources/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/CommandLine.h"
#include "engine/scene/SceneManager.h"
#include "game/GameStartBehaviour.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/scenes/BuildList.h"
#include "game/settings/GameSettings.h"
#include "game/states/LevelWarp.h"
#include "game/ui/ErrorScreen.h"
#include "game/ui/SafeArea.h"

namespace App {

namespace {
// The --autoplay player of the run, from its setup to its teardown.
std::unique_ptr<Game::Autoplay::AutoplayBot> g_bot;

// --lang: kept as the settings window keeps the player's choice, so the run and the next ones
// speak it.
void SelectLanguage(const std::string& code) {
    if (!Engine::Localization::FindLocale(code)) {
        std::string known;
        for (const Engine::Locale& locale : Engine::Localization::AvailableLocales())
            known += (known.empty() ? "" : ", ") + locale.Code;
        throw Engine::CommandLineError("--lang " + code + ": the game speaks " + known);
    }
    Game::Settings::GameSettings::Default().SetLanguage(code);
}

}  // namespace

Engine::LaunchSettings GameLaunchSettings() {
    Engine::LaunchSettings settings;
    settings.Setup = [](Engine::FrameLoop& loop, const Engine::LaunchOptions& options) {
        Game::GameStartBehaviour::ForceFpsOverlay(options.ShowFps);
        Engine::RenderScale::SetOverride(options.RenderScale);
        const std::array<int, 4> margins = options.SafeArea.value_or(std::array<int, 4>{});
        Game::UI::SafeArea::SetInsets({static_cast<float>(margins[0]), static_cast<float>(margins[1]),
                                       static_cast<float>(margins[2]), static_cast<float>(margins[3])});
        Game::States::LevelWarp::Set(std::nullopt);
        if (!options.Language.empty()) SelectLanguage(options.Language);
        if (options.Platform) {
            // The platform's build list has no levels of its own to warp to.
            if (options.Level) throw Engine::CommandLineError("--level: not with --platform");
            if (options.Autoplay) throw Engine::CommandLineError("--autoplay: not with --platform");
            SetupPlatform(options);
            return;
        }
        if (options.Level) {
            const std::size_t levels = Engine::Resources::LoadJson("GameConfig").at("Levels").size();
            if (static_cast<std::size_t>(*options.Level) > levels) {
                throw Engine::CommandLineError("--level " + std::to_string(*options.Level) +
                                               ": the game has " + std::to_string(levels) + " levels");
            }
            Game::States::LevelWarp::Set(*options.Level - 1);
        }
        try {
            Game::Scenes::RegisterBuildList();
        } catch (const std::exception& error) {
            // A level file that does not read: the game has nothing to start with.
            Game::UI::ErrorScreen::Show("The game could not start", error.what(), {});
            return;
        }
        Engine::SceneManager::LoadScene(0, Engine::LoadSceneMode::Single)
            ->OnCompleted([](Engine::AsyncOperation& load) {
                if (load.Failed()) Game::UI::ErrorScreen::Show("The game could not start", load.Error(), {});
            });
        g_bot.reset();
        if (options.Autoplay)
            g_bot = std::make_unique<Game::Autoplay::AutoplayBot>(
                loop, Game::Autoplay::AutoplaySettings{
                          .Levels = options.Levels.value_or(0),
                          .Style = Game::Autoplay::ParseAutoplayStyle(options.AutoplayStyle)});
    };
    settings.Teardown = [] {
        g_bot.reset();
        TeardownPlatform();
    };
    return settings;
}

}  // namespace App
