// Start-up and shut-down of a run.

#include "app/Launch.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/EngineSystems.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/ScreenshotHook.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/WindowBackend.h"

#if BRINDLEFORT_HAS_STORAGE
#include "engine/storage/Storage.h"
#endif
#if BRINDLEFORT_HAS_RESOURCES
#include "engine/resources/Resources.h"
#endif

namespace Engine {

namespace {

extern "C" void OnQuitSignal(int) { RequestQuitFromSignal(); }

void InstallSignalHandlers() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

void OpenLog(const LaunchOptions& options, const std::filesystem::path& dataDir) {
    if (!options.logFile.empty()) {
        Log::OpenFile(options.logFile);  // asked for by name: failing to open it is an error
        return;
    }
    try {
        Log::OpenFile(dataDir / "brindlefort.log");
    } catch (const std::exception& error) {
        Log::Warning(std::string("No log file, writing to the console only: ") + error.what());
    }
}

std::unique_ptr<Backend> MakeBackend(const LaunchOptions& options, const LaunchSettings& settings) {
    const int width = options.width.value_or(1280);
    const int height = options.height.value_or(720);
    if (options.headless) {
        HeadlessOptions headless;
        headless.width = width;
        headless.height = height;
        // The renderer needs a GL context to draw a screenshot.
        headless.offscreenRendering = !options.screenshotFile.empty();
        return std::make_unique<HeadlessBackend>(headless);
    }
    WindowOptions window;
    window.title = settings.windowTitle;
    window.width = width;
    window.height = height;
    window.fullScreen = options.fullScreen.value_or(false);
    return std::make_unique<WindowBackend>(window);
}

// Shoots the asked-for frame at the end of its Render phase; remembers a failure for the exit code.
void AddScreenshot(FrameLoop& loop, const LaunchOptions& options, bool& failed) {
    if (options.screenshotFile.empty()) return;
    const std::int64_t frame = options.EffectiveScreenshotFrame();
    const std::filesystem::path path = options.screenshotFile;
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
    if (options.headless && options.frames == 0) loop.SetFrameBudget(frame + 1);
}

int Run(const LaunchOptions& options, const LaunchSettings& settings) {
    const std::uint64_t seed = options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::Seed(seed);

    const std::filesystem::path dataDir = options.dataDir.empty() ? DefaultDataDirectory() : options.dataDir;
    Application::SetPersistentDataPath(dataDir);
    OpenLog(options, dataDir);
    Log::Info(settings.program + " " + Application::Version() + ", random seed " + std::to_string(seed) +
              ", data folder " + dataDir.string());
#if BRINDLEFORT_HAS_STORAGE
    Storage::SetDataDirectory(dataDir);
#endif
#if BRINDLEFORT_HAS_RESOURCES
    if (!options.assetsDir.empty()) Resources::SetAssetRoot(options.assetsDir);
#endif

    FrameLoop loop(MakeBackend(options, settings));
    InstallSignalHandlers();  // after the backend, so that ours replace SDL's
    if (options.frames > 0) loop.SetFrameBudget(options.frames);
    EngineSystems systems(loop);
    bool screenshotFailed = false;
    AddScreenshot(loop, options, screenshotFailed);
    if (settings.setup) settings.setup(loop, options);

    const std::int64_t frames = loop.Run();
    Log::Info("Stopped after " + std::to_string(frames) + " frames");
#if BRINDLEFORT_HAS_STORAGE
    Storage::Shutdown();  // saves the store
#endif
    return screenshotFailed ? kExitFailure : kExitOk;
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "brindlefort";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "brindlefort";
    throw std::runtime_error("No data folder: set XDG_DATA_HOME or HOME, or give --data-dir DIR");
}

int Launch(int argc, const char* const* argv, const LaunchSettings& settings) {
    LaunchOptions options;
    try {
        options = ParseCommandLine(argc, argv);
        if (!options.assetsDir.empty() && !std::filesystem::is_directory(options.assetsDir))
            throw CommandLineError("--assets: \"" + options.assetsDir.string() + "\" is not a folder");
    } catch (const CommandLineError& error) {
        std::cerr << settings.program << ": " << error.what() << "\n\n" << CommandLineUsage(settings.program);
        return kExitUsage;
    }
    if (options.showHelp) {
        std::cout << CommandLineUsage(settings.program);
        return kExitOk;
    }
    if (options.showVersion) {
        std::cout << settings.program << " " << Application::Version() << "\n";
        return kExitOk;
    }
    try {
        return Run(options, settings);
    } catch (const std::exception& error) {
        Log::Exception(error);
        std::cerr << settings.program << ": " << error.what() << "\n";
        return kExitFailure;
    }
}

}  // namespace Engine
