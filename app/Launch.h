#pragma once
// Start-up and shut-down around the frame loop, shared by the game executable and the examples:
// parses the command line (usage errors exit with code 2), seeds the random generator, sets the
// data folder, asset root and log file, makes the window or headless backend, wires the engine's
// systems, lets the caller build its scene, runs until the window closes, SIGINT/SIGTERM or the
// frame budget, takes the asked-for screenshot, saves the store and returns the exit code.
//
//   int main(int argc, char** argv) {
//       Engine::LaunchSettings settings;
//       settings.program = "my_example";
//       settings.setup = [](Engine::FrameLoop& loop, const Engine::LaunchOptions&) { BuildScene(); };
//       return Engine::Launch(argc, argv, settings);
//   }

#include <functional>
#include <string>

#include "engine/runtime/CommandLine.h"
#include "engine/runtime/FrameLoop.h"

namespace Engine {

struct LaunchSettings {
    std::string program = "brindlefort";
    std::string windowTitle = "Brindlefort";
    // Builds the scene once the loop and its systems exist (may add systems of its own).
    std::function<void(FrameLoop& loop, const LaunchOptions& options)> setup;
};

// Exit codes: 0 clean quit (window closed, signal, frame budget, --help, --version); 1 a failure
// at start-up or during the run (the message names it); 2 a bad command line.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Launch(int argc, const char* const* argv, const LaunchSettings& settings);

// The data folder: --data-dir, else $XDG_DATA_HOME/brindlefort (absolute paths only), else
// $HOME/.local/share/brindlefort. Throws std::runtime_error when none can be found.
std::filesystem::path DefaultDataDirectory();

}  // namespace Engine
