// The game's start-up settings: its own services (Game::GameServices), the game's flags
// (GameOptions.h), its build list, and scene 0, whose entry behaviour starts the game; with
// --platform, the platform's build list instead (PlatformLaunch.h).

#include "app/GameLaunch.h"

#include "app/GameOptions.h"
#include "app/PlatformLaunch.h"
#include "engine/render/RenderScale.h"
#include "engine/resources/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/CommandLine.h"
#include "engine/scene/SceneManager.h"
#include "game/GameServices.h"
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
    Game::Settings::GameSettings::Get().SetLanguage(code);
}

}  // namespace

Engine::LaunchSettings GameLaunchSettings() {
    Engine::LaunchSettings settings;
    settings.CommandLine = GameCommandLine();
    settings.Setup = [](Engine::FrameLoop& loop, const Engine::LaunchOptions& options) {
        const GameOptions game = ReadGameOptions(options);
        Game::GameStartBehaviour::ForceFpsOverlay(game.ShowFps);
        Engine::RenderScale::SetOverride(options.RenderScale);
        const std::array<int, 4> margins = game.SafeArea.value_or(std::array<int, 4>{});
        Game::UI::SafeArea::SetInsets({static_cast<float>(margins[0]), static_cast<float>(margins[1]),
                                       static_cast<float>(margins[2]), static_cast<float>(margins[3])});
        Game::States::LevelWarp::Set(std::nullopt);
        if (!game.Language.empty()) SelectLanguage(game.Language);
        if (game.Platform) {
            SetupPlatform(options);
            return;
        }
        if (game.Level) {
            const std::size_t levels = Engine::Resources::LoadJson("GameConfig").at("Levels").size();
            if (static_cast<std::size_t>(*game.Level) > levels) {
                throw Engine::CommandLineError("--level " + std::to_string(*game.Level) + ": the game has " +
                                               std::to_string(levels) + " levels");
            }
            Game::States::LevelWarp::Set(*game.Level - 1);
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
        if (game.Autoplay)
            g_bot = std::make_unique<Game::Autoplay::AutoplayBot>(
                loop, Game::Autoplay::AutoplaySettings{
                          .Levels = game.Levels.value_or(0),
                          .Style = Game::Autoplay::ParseAutoplayStyle(game.AutoplayStyle)});
    };
    // The game's settings and caches: one owner per run, torn down after the engine's services.
    settings.OwnServices = [] { return std::make_shared<Game::GameServices>(); };
    settings.Teardown = [] {
        g_bot.reset();
        TeardownPlatform();
    };
    return settings;
}

}  // namespace App
