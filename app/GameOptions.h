#pragma once
// The game's and the app's own flags, declared to the engine's command line as a table (so that
// --help lists them with the engine's and refuses them in the same words), and read back from a
// parsed command line:
//
//   --show-fps                       show the frame-rate overlay
//   --level N                        start the N-th level right after start-up (the game refuses a
//                                    level it does not have once its content is read, exit code 2)
//   --platform                       start with the store platform's own scenes (PlatformLaunch.h)
//   --autoplay                       the built-in player drives the run through its own screens
//                                    with scripted touches; not with --input-script, --level or
//                                    --platform
//   --levels N                       with --autoplay: end after N levels
//   --autoplay-style stand|kite|fight  with --autoplay: how the built-in player plays a level
//                                    (default fight)
//   --safe-area L,T,R,B              screen margins in pixels the UI keeps clear; none may take more
//                                    than a third of the screen on its side
//   --lang CODE                      the UI's language (en, zh-Hans), kept as if chosen in the
//                                    settings (the game refuses one it lacks)
//
//   settings.CommandLine = App::GameCommandLine();
//   ...
//   const App::GameOptions game = App::ReadGameOptions(options);   // in Setup
//   if (game.Level) ...

#include <array>
#include <optional>
#include <string>

#include "engine/runtime/CommandLine.h"

namespace App {

struct GameOptions {
    bool ShowFps = false;
    std::optional<int> Level;  // 1-based
    bool Platform = false;
    bool Autoplay = false;
    std::optional<int> Levels;                   // with Autoplay only
    std::string AutoplayStyle;                   // stand, kite or fight; empty: the player's default
    std::optional<std::array<int, 4>> SafeArea;  // left, top, right, bottom, pixels
    std::string Language;                        // a locale code; empty keeps the saved choice
};

// The flags above, in the order --help lists them, with their checks and the rules between them.
Engine::CommandLineTable GameCommandLine();

// The game's options of a command line that GameCommandLine's table parsed.
GameOptions ReadGameOptions(const Engine::LaunchOptions& options);

}  // namespace App
