#pragma once
// The one owner of the game's own process-wide state: the player's settings store and the
// game's caches of loaded assets (Core::GameCaches, which a tool without the game may also make
// alone). The launch code makes one right after the engine's services (app/GameLaunch.cpp hands
// it to the run) and lets it go after they are torn down and before the window closes: the
// scenes' last hooks still reach the settings, and the cached textures and sounds go while the
// GL context and the audio library are still there. Tests get one from their fixture. The game
// reaches the parts statically (Settings::GameSettings::Get(), Core::GameCaches::Get()), but
// only while one runs; outside, those calls throw Engine::ServiceNotRunning naming the part.
//
//   Engine::Services engine;
//   Game::GameServices game;
//   Game::Settings::GameSettings::Get().SetRumble(false);   // opened on first use
//   engine.Shutdown();                                       // the scenes' hooks run
//   // `game` goes: the settings file is closed, the caches are emptied
//
// One at a time: a second one throws std::logic_error. Main thread only.

#include <memory>

namespace Game::Core {
class GameCaches;
}
namespace Game::Settings {
class GameSettings;
}

namespace Game {

class GameServices {
public:
    GameServices();
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    static bool IsRunning();

    // The settings of the data folder (Engine::Storage::DataDirectory()/settings.sqlite3),
    // opened on first use: a test's fixture may name the folder after making the services.
    Game::Settings::GameSettings& Settings();
    Core::GameCaches& Caches() { return *_caches; }

private:
    static Game::Settings::GameSettings& RunningSettings();

    std::unique_ptr<Game::Settings::GameSettings> _settings;
    std::unique_ptr<Core::GameCaches> _caches;
};

}  // namespace Game
