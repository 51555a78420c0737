// Start-up and shut-down of a run.

#include "app/Launch.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/EngineStateHash.h"
#include "app/EngineSystems.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/InputScript.h"
#include "engine/runtime/ScreenshotHook.h"
#include "engine/runtime/StateHash.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/WindowBackend.h"
#include "engine/services/Services.h"

#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"

namespace Engine {

namespace {

bool g_sessionAlive = false;

extern "C" void OnQuitSignal(int) { RequestQuitFromSignal(); }

void InstallSignalHandlers() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

void OpenLog(const LaunchOptions& options, const std::filesystem::path& dataDir) {
    if (!options.LogFile.empty()) {
        Log::OpenFile(options.LogFile);  // asked for by name: failing to open it is an error
        return;
    }
    try {
        Log::OpenFile(dataDir / "brindlefort.log");
    } catch (const std::exception& error) {
        Log::Warning(std::string("No log file, writing to the console only: ") + error.what());
    }
}

std::unique_ptr<Backend> MakeBackend(const LaunchOptions& options, const LaunchSettings& settings) {
    const int width = options.Width.value_or(LaunchOptions::kDefaultWidth);
    const int height = options.Height.value_or(LaunchOptions::kDefaultHeight);
    if (options.Headless) {
        HeadlessOptions headless;
        headless.Width = width;
        headless.Height = height;
        // The renderer needs a GL context to draw a screenshot.
        headless.OffscreenRendering = settings.HeadlessRendering || !options.ScreenshotFile.empty();
        return std::make_unique<HeadlessBackend>(headless);
    }
    WindowOptions window;
    window.Title = settings.WindowTitle;
    window.Width = width;
    window.Height = height;
    window.FullScreen = options.FullScreen.value_or(false);
    window.GamepadMappings = Application::PersistentDataPath() / "gamecontrollerdb.txt";
    return std::make_unique<WindowBackend>(window);
}

// Shoots the asked-for frame at the end of its Render phase; remembers a failure for the exit code.
void AddScreenshot(FrameLoop& loop, const LaunchOptions& options, bool& failed) {
    if (options.ScreenshotFile.empty()) return;
    const std::int64_t frame = options.EffectiveScreenshotFrame();
    const std::filesystem::path path = options.ScreenshotFile;
    loop.AddSystem(
        Phase::Render, "screenshot",
        [frame, path, &failed] {
            if (Time::FrameCount() != frame) return;
            try {
                ScreenshotHook::Take(path);
                Log::Info("Screenshot of frame " + std::to_string(frame) + " written to " + path.string());
            } catch (...) {
                failed = true;
                throw;  // the loop logs it with the system's name
            }
        },
        FrameLoop::kOrderLast);
    // A headless run without a budget ends once the shot is taken.
    if (options.Headless && options.Frames == 0) loop.SetFrameBudget(frame + 1);
}

// Runs one step of the shut-down; a failure is logged and makes the run's exit code a failure,
// and the steps after it still run (the store is saved even when a scene's hook throws).
template <class Fn>
void TearDownStep(const char* what, int& exitCode, Fn&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        Log::Error(std::string("Shut-down: ") + what + " failed");
        Log::Exception(error);
        exitCode = kExitFailure;
    }
}

// An installed game keeps its data apart from its binary (games/brindlefort and
// share/games/brindlefort/assets, BRINDLEFORT_INSTALLED_ASSETS relative to the binary's folder);
// a build keeps them side by side. Relative, so that an installed tree may be moved.
void FindAssets(const LaunchOptions& options) {
    if (!options.AssetsDir.empty()) {
        Resources::SetAssetRoot(options.AssetsDir);
        return;
    }
    if (const char* env = std::getenv("BRINDLEFORT_ASSETS"); env && *env) return;  // Resources reads it
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || std::filesystem::is_directory(exe.parent_path() / "assets", error)) return;
    const std::filesystem::path installed =
        (exe.parent_path() / BRINDLEFORT_INSTALLED_ASSETS).lexically_normal();
    if (std::filesystem::is_directory(installed, error)) Resources::SetAssetRoot(installed);
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "brindlefort";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "brindlefort";
    throw std::runtime_error("No data folder: set XDG_DATA_HOME or HOME, or give --data-dir DIR");
}

LaunchSession::LaunchSession(const LaunchOptions& options, const LaunchSettings& settings)
    : _options(options), _settings(settings) {
    // The services are the process's own: two runs at once would share (and tear down) them.
    if (g_sessionAlive)
        throw std::logic_error("LaunchSession: another run is still going on in this process");
    // Before anything opens: a bad script is a usage error, not a failed run.
    if (!_options.InputScript.empty())
        _script = std::make_unique<ScriptedInput>(LoadInputScript(_options.InputScript));
    g_sessionAlive = true;
    try {
        Start();
    } catch (...) {
        TearDown();
        throw;
    }
}

LaunchSession::~LaunchSession() {
    if (!_finished) TearDown();
}

void LaunchSession::Start() {
    const std::uint64_t seed = _options.Seed.value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::Seed(seed);
    // A run starts from frame 0 with nothing held and no listeners of an earlier run's game,
    // also when one ran before it in this process.
    Application::Reset();
    Screen::Reset();
    Time::Reset();
    Input::Reset();

    const std::filesystem::path dataDir =
        _options.DataDir.empty() ? DefaultDataDirectory() : _options.DataDir;
    Application::SetPersistentDataPath(dataDir);
    OpenLog(_options, dataDir);
    Log::Info(_settings.Program + " " + Application::Version() + ", random seed " + std::to_string(seed) +
              ", data folder " + dataDir.string());
    Storage::SetDataDirectory(dataDir);
    FindAssets(_options);

    _loop = std::make_unique<FrameLoop>(MakeBackend(_options, _settings));
    InstallSignalHandlers();  // after the backend, so that ours replace SDL's
    if (_options.Frames > 0) _loop->SetFrameBudget(_options.Frames);
    // After the window and ended before it: the services' GL objects need its context.
    _services = std::make_unique<Services>(ServicesSettings{
        .AudioBackend = Application::IsHeadless() ? Audio::Backend::Silent : Audio::Backend::Automatic});
    if (_settings.OwnServices) _ownServices = _settings.OwnServices();
    _systems = std::make_unique<EngineSystems>(*_loop);
    _stateHash = std::make_unique<EngineStateHash>();
    if (_options.Headless && !_settings.HeadlessDrawing && _options.ScreenshotFile.empty())
        _loop->RemoveSystems(Phase::Render, "render");
    AddScreenshot(*_loop, _options, _screenshotFailed);
    if (_script) {
        Input::SetSource(_script.get());
        Log::Info("Input: playing " + _options.InputScript.string() + " (" +
                  std::to_string(_script->Length()) + " frames)");
    }
    if (_settings.Setup) _settings.Setup(*_loop, _options);
}

FrameLoop& LaunchSession::Loop() {
    if (!_loop) throw std::logic_error("LaunchSession::Loop: the run is finished");
    return *_loop;
}

std::uint64_t LaunchSession::StateHash() const { return StateHash::Compute(); }

int LaunchSession::Finish() {
    if (_finished) return _exitCode;
    if (_options.StateHash) {
        // Standard output and one line only, so that scripts can compare runs.
        std::cout << StateHash::FormatLine(StateHash::Compute()) << std::endl;
    }
    Log::Info("Stopped after " + std::to_string(_loop->FramesRun()) + " frames");
    if (_screenshotFailed) _exitCode = kExitFailure;
    // The game asked to end with a code of its own (it could not start, or a level could not).
    if (Application::ExitCode() != kExitOk) _exitCode = Application::ExitCode();
    TearDown();
    return _exitCode;
}

void LaunchSession::TearDown() {
    _finished = true;
    int& code = _exitCode;
    if (_settings.Teardown) TearDownStep("the game's teardown", code, _settings.Teardown);
    if (_script && Input::GetSource() == _script.get()) Input::SetSource(nullptr);
    _stateHash.reset();
    _systems.reset();
    if (_services) {
        // In their order: the scenes' objects first (their hooks still reach every service), the
        // store saved last. Shutdown logged each failing step already.
        try {
            _services->Shutdown();
        } catch (...) {
            code = kExitFailure;
        }
        _services.reset();
    }
    TearDownStep("the game's services", code, [this] { _ownServices.reset(); });
    _loop.reset();
    g_sessionAlive = false;
}

#ifndef __EMSCRIPTEN__
int RunSession(std::unique_ptr<LaunchSession> session) {
    session->Loop().Run();
    return session->Finish();
}
#endif

int Launch(int argc, const char* const* argv, const LaunchSettings& settings) {
    LaunchOptions options;
    try {
        options = ParseCommandLine(argc, argv, settings.CommandLine);
        if (!options.AssetsDir.empty() && !std::filesystem::is_directory(options.AssetsDir))
            throw CommandLineError("--assets: \"" + options.AssetsDir.string() + "\" is not a folder");
    } catch (const CommandLineError& error) {
        std::cerr << settings.Program << ": " << error.what() << "\n\n"
                  << CommandLineUsage(settings.Program, settings.CommandLine);
        return kExitUsage;
    }
    if (options.ShowHelp) {
        std::cout << CommandLineUsage(settings.Program, settings.CommandLine);
        return kExitOk;
    }
    if (options.ShowVersion) {
        std::cout << settings.Program << " " << Application::Version() << "\n";
        return kExitOk;
    }
    try {
        return RunSession(std::make_unique<LaunchSession>(options, settings));
    } catch (const InputScriptError& error) {
        std::cerr << settings.Program << ": " << error.what() << "\n";
        return kExitUsage;
    } catch (const CommandLineError& error) {
        // An option the game itself refuses once it knows its content (--level past the last).
        std::cerr << settings.Program << ": " << error.what() << "\n\n"
                  << CommandLineUsage(settings.Program, settings.CommandLine);
        return kExitUsage;
    } catch (const std::exception& error) {
        Log::Exception(error);
        std::cerr << settings.Program << ": " << error.what() << "\n";
        return kExitFailure;
    }
}

}  // namespace Engine
