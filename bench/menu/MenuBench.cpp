// bench_menu: the game's start-up and its main menu, rendering on the software rasteriser.
//
//   1. Start-up: the brindlefort executable started as its own process (headless, with an
//      offscreen GL context, 1920x1080), timed from just before it is started to the moment it
//      writes "Main menu interactive": the menu has been built and drawn and takes its first input.
//      Five starts, each on a fresh data folder; goal: the slowest at most 500 ms.
//   2. The menu's frame: the game in this process at 1920x1080 with every frame drawn, the
//      character window open (its 3D preview drawn into the menu camera's texture): the frame's
//      wall time and this thread's CPU time (median and 99th percentile over 300 frames), and the
//      draw calls of a frame (3D and UI); and where the start-up's time goes in this process
//      (the engine's start, then the first three frames).
//
// Run headless: SDL_VIDEODRIVER=offscreen bench_menu.

#include "app/GameLaunch.h"
#include "app/Launch.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/CommandLine.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/UISystem.h"
#include "support/CpuClock.h"
#include "support/Goals.h"
#include "support/OneCore.h"
#include "support/Stats.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path Executable(const char* self, const char* name) {
    return std::filesystem::absolute(std::filesystem::path(self)).parent_path() / name;
}

// Milliseconds from the start of the process to its "Main menu interactive" line; -1 when it
// ended without writing it.
double TimeToMenu(const std::filesystem::path& game, const std::filesystem::path& data) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const std::string dataDir = data.string();
    const std::string shot = (data / "menu.png").string();
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDERR_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        execl(game.c_str(), game.c_str(), "--headless", "--screensize", "1920x1080", "--frames", "4",
              "--screenshot", shot.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    double ms = -1;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (ms < 0 && text.find("Main menu interactive") != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (ms < 0)
        std::fprintf(stderr, "bench_menu: the game ended without opening the menu:\n%s\n", text.c_str());
    return ms;
}

struct FrameFigures {
    double sessionMs = 0;                 // window, GL context and the engine's services
    double firstFramesMs[3] = {0, 0, 0};  // scene 0 built; the menu opened and drawn; its first input
    std::vector<double> wallMs, cpuMs;
    double camerasMs = 0, overlayMs = 0;  // the renderer's own split of the last 300 frames (mean)
    int drawCalls3d = 0;
    int drawCallsUi = 0;
};

FrameFigures MeasureMenuFrames(const std::filesystem::path& data) {
    Engine::LaunchOptions options;
    options.Headless = true;
    options.Width = 1920;
    options.Height = 1080;
    options.Seed = 1;
    options.DataDir = data;
    Engine::LaunchSettings settings = App::GameLaunchSettings();
    settings.HeadlessRendering = true;
    settings.HeadlessDrawing = true;
    FrameFigures figures;
    {
        const auto start = Clock::now();
        Engine::LaunchSession session(options, settings);
        figures.sessionMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        Engine::FrameLoop& loop = session.Loop();
        for (double& ms : figures.firstFramesMs) {
            const auto frame = Clock::now();
            loop.RunFrame();
            ms = std::chrono::duration<double, std::milli>(Clock::now() - frame).count();
        }
        // Pinned only now: the starts above are whole processes, as a player starts the game (a
        // child would inherit the pin), and the rasteriser's threads, started with the context,
        // stay free.
        std::printf("menu frames: %s\n", Bench::Describe(Bench::PinToOneCore()).c_str());
        for (int i = 0; i < 60; ++i) loop.RunFrame();  // icons drawn, tweens settled
        for (int i = 0; i < 300; ++i) {
            const auto wall = Clock::now();
            const auto cpu = Bench::ThreadCpuClock::now();
            loop.RunFrame();
            figures.cpuMs.push_back(
                std::chrono::duration<double, std::milli>(Bench::ThreadCpuClock::now() - cpu).count());
            figures.wallMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - wall).count());
            if (Engine::Renderer* renderer = Engine::Renderer::Current()) {
                figures.camerasMs += renderer->LastFrameTimings().Cameras / 300.0;
                figures.overlayMs += renderer->LastFrameTimings().Overlay / 300.0;
            }
        }
        if (Engine::Renderer* renderer = Engine::Renderer::Current())
            figures.drawCalls3d = static_cast<int>(renderer->LastFrameStats().DrawCalls);
        figures.drawCallsUi = Engine::UI::UISystem::Get().LastFrameStats().DrawCalls;
        session.Finish();
    }
    return figures;
}

}  // namespace

int main(int, char** argv) {
    Engine::Log::SetConsoleEnabled(false);
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("bench-menu-" + std::to_string(getpid()));
    Bench::Goals goals("bench_menu");

    const std::filesystem::path game = Executable(argv[0], "brindlefort");
    std::vector<double> starts;
    for (int run = 0; run < 5; ++run) {
        const std::filesystem::path data = root / ("start-" + std::to_string(run));
        std::filesystem::create_directories(data);
        const double ms = TimeToMenu(game, data);
        if (ms < 0) {
            goals.NotMeasured("process start to the interactive menu", "at most 500 ms", "no menu");
            return goals.Finish();
        }
        starts.push_back(ms);
        std::printf("start %d: %.1f ms to the interactive menu (figure, no goal)\n", run + 1, ms);
    }
    const Bench::Summary start = Bench::Summarise(starts);
    std::printf("start-up: median %.1f ms (figure, no goal), slowest %.1f ms (goal <= 500)\n", start.Median,
                start.Max);
    goals.AtMost("process start to the interactive menu, slowest of 5", start.Max, 500.0, " ms", 1);

    const FrameFigures frames = MeasureMenuFrames(root / "frames");
    std::printf(
        "in this process: engine start %.1f ms, frame 0 (game scene built) %.1f ms, frame 1 (menu "
        "opened and drawn) %.1f ms, frame 2 (its first input) %.1f ms (figures, no goal)\n",
        frames.sessionMs, frames.firstFramesMs[0], frames.firstFramesMs[1], frames.firstFramesMs[2]);
    const Bench::Summary wall = Bench::Summarise(frames.wallMs);
    const Bench::Summary cpu = Bench::Summarise(frames.cpuMs);
    std::printf(
        "menu frame at 1920x1080: wall median %.2f ms, p99 %.2f ms; CPU median %.2f ms, p99 %.2f ms "
        "(figures, no "
        "goal)\n",
        wall.Median, wall.P99, cpu.Median, cpu.P99);
    std::printf(
        "renderer's wall time per frame: cameras (the preview's texture) %.2f ms, overlay (UI) %.2f ms "
        "(figures, no "
        "goal)\n",
        frames.camerasMs, frames.overlayMs);
    std::printf("menu frame draw calls: %d (3D) + %d (UI) = %d (figures, no goal)\n", frames.drawCalls3d,
                frames.drawCallsUi, frames.drawCalls3d + frames.drawCallsUi);
    std::error_code error;
    std::filesystem::remove_all(root, error);
    return goals.Finish();
}
