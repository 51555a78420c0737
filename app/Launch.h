#pragma once
// Start-up and shut-down around the frame loop, shared by the game executable, the examples and
// the scenario tests: parses the command line, the engine's flags and the settings' own (usage
// errors exit with code 2), reads the input
// script, seeds the random generator, sets the data folder, asset root and log file, makes the
// window or headless backend, wires the engine's systems, lets the caller build its scene, runs
// until the window closes, SIGINT/SIGTERM or the frame budget, takes the asked-for screenshot,
// prints the state hash, saves the store, tears the services down (the engine's, then the
// program's own) and returns the exit code.
//
//   int main(int argc, char** argv) {
//       Engine::LaunchSettings settings;
//       settings.program = "my_example";
//       settings.Setup = [](Engine::FrameLoop& loop, const Engine::LaunchOptions&) { BuildScene(); };
//       return Engine::Launch(argc, argv, settings);
//   }
//
// Launch is LaunchSession's start, FrameLoop::Run and LaunchSession::Finish; a scenario test
// makes the session itself and runs the frames one by one (tests/scenario/Scenario.h).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/runtime/CommandLine.h"
#include "engine/runtime/FrameLoop.h"

namespace Engine {

class EngineStateHash;
class EngineSystems;
class ScriptedInput;
class Services;

struct LaunchSettings {
    std::string Program = "brindlefort";
    std::string WindowTitle = "Brindlefort";
    // The flags of the program above the engine (the game's --level): parsed, listed in --help
    // and refused with the engine's own (CommandLine.h).
    CommandLineTable CommandLine;
    // Builds the scene once the loop and its systems exist (may add systems of its own).
    std::function<void(FrameLoop& loop, const LaunchOptions& options)> Setup;
    // Runs once after the last frame, before the engine's services are torn down: frees what
    // Setup built (its objects' hooks still find every service).
    std::function<void()> Teardown;
    // Makes the program's own services (the game's settings and caches, Game::GameServices)
    // right after the engine's, before Setup. The session owns what it returns and lets it go
    // after the engine's services are torn down, before the window: the scenes' last hooks
    // still reach it, and its GL objects go while the context lives.
    std::function<std::shared_ptr<void>()> OwnServices;
    // Headless runs get a hidden GL context, so that a scene which uploads models can be built
    // (otherwise only a --screenshot run has one).
    bool HeadlessRendering = false;
    // With HeadlessRendering, whether every frame is drawn. Off, scenes are built with their GL
    // objects but no frame is drawn unless a screenshot is asked for: a long headless simulation
    // on a software renderer would otherwise spend nearly all its time drawing.
    bool HeadlessDrawing = true;
};

// Exit codes: 0 clean quit (window closed, signal, frame budget, --help, --version); 1 a failure
// of the engine's start-up or during the run, progress that could not be saved included (the
// message names it); 2 a bad command line or input script; 3 (kExitCannotStart, Application.h)
// the game or a level could not start (its content, data folder or store).
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Launch(int argc, const char* const* argv, const LaunchSettings& settings);

class LaunchSession;
// Runs a started session's frames, then finishes it. On the desktop it returns the run's exit
// code when the loop stops. In the browser build (app/WebRun.cpp) it hands the session to the
// page's frame callback and returns kExitOk at once; the run's end reports its exit code to the
// page, and an exception escaping a frame shows its message there.
int RunSession(std::unique_ptr<LaunchSession> session);

// A run from its start-up to its shut-down, with the frames in between left to the owner.
// Only one lives at a time.
class LaunchSession {
public:
    // Starts the run: reads the input script (throws InputScriptError naming the file and line,
    // before any window opens), then everything up to and including settings.Setup. Throws what
    // start-up throws; what was started is torn down again.
    LaunchSession(const LaunchOptions& options, const LaunchSettings& settings);
    // Finishes the run if Finish was not called.
    ~LaunchSession();
    LaunchSession(const LaunchSession&) = delete;
    LaunchSession& operator=(const LaunchSession&) = delete;

    // The run's loop. Throws std::logic_error once the run is finished (the loop is gone).
    FrameLoop& Loop();
    const LaunchOptions& Options() const { return _options; }
    // The hash of the state as it is now (the engine's contributors and the game's).
    std::uint64_t StateHash() const;

    // Ends the run: prints the state hash line when --state-hash asked for it, runs
    // settings.Teardown, drops the renderer, tears the engine's services down in their order
    // (the scenes' objects first, the store saved last; see engine/services/Services.h), then
    // the program's own services, then the window. Returns the exit code of the run. Once only; later calls
    // return the same code.
    int Finish();

private:
    void Start();
    void TearDown();

    LaunchOptions _options;
    LaunchSettings _settings;
    std::unique_ptr<ScriptedInput> _script;
    std::unique_ptr<FrameLoop> _loop;
    std::unique_ptr<Services> _services;
    std::shared_ptr<void> _ownServices;  // LaunchSettings::OwnServices, torn down after _services
    std::unique_ptr<EngineSystems> _systems;
    std::unique_ptr<EngineStateHash> _stateHash;
    bool _screenshotFailed = false;
    bool _finished = false;
    int _exitCode = kExitOk;
};

// The data folder: --data-dir, else $XDG_DATA_HOME/brindlefort (absolute paths only), else
// $HOME/.local/share/brindlefort. Throws std::runtime_error when none can be found.
std::filesystem::path DefaultDataDirectory();

}  // namespace Engine
