// bench_render: the renderer's figures, all measured in one run on the showcase's workload.
//
//   1. Draw calls per frame with 300 zombies of 4 kinds, props, effects and the HUD (UI).
//   2. The whole CPU side of a frame: animation sampling, then the renderer's frame (queueing,
//      palette copy, culling, instance building and upload, draw issue), for 300 and 1,000
//      zombies, per zombie and as a ratio. The software rasteriser would run its vertex shading
//      inside the draw calls, on this thread, which a GPU does not, so this figure is measured in a
//      child process on Mesa's no-op driver (GALLIUM_NOOP=1): GL's own work per call and the
//      buffer copies still happen, the rasterising does not.
//   3. Frame time at 640x360 on Mesa's software rasteriser with LP_NUM_THREADS=2 and 100 zombies
//      on screen (median, with the 99th percentile beside), against an empty frame of the same size.
//   4. Process start to the first presented frame of the showcase executable.
//
// Run headless: SDL_VIDEODRIVER=offscreen bench_render   (the benchmark sets LP_NUM_THREADS=2
// itself before GL starts, unless it is already set). Knobs for looking into the frame time:
// BENCH_FRAME_AGENTS=N (crowd of figure 3), BENCH_SMALL_WIDTH=W (its screen width, 16:9),
// BENCH_NO_SHADOWS=1, BENCH_SHADOW_SIZE=texels, BENCH_ONLY=N (run figure N alone, e.g. under a profiler;
// BENCH_ONLY=2 measures on whatever driver it gets).
// Every frame counts: figures are means, medians and 99th percentiles over ordinary frames.

#include "../../examples/showcase/ShowcaseScene.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/UISystem.h"
#include "support/CpuClock.h"
#include "support/Goals.h"
#include "support/OneCore.h"
#include "support/Stats.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(const std::vector<double>& v) { return Bench::Summarise(v).Median; }

constexpr float kStep = 1.0f / 60.0f;

struct Workload {
    std::unique_ptr<Showcase::Scene> scene;

    explicit Workload(int agents, bool props = true, bool effects = true, bool hud = true) {
        Engine::World::Get().Reset();
        Engine::RenderSettings::Reset();
        Showcase::Options options;
        options.Agents = agents;
        options.Props = props;
        options.Effects = effects;
        options.Hud = hud;
        scene = std::make_unique<Showcase::Scene>(options);
        if (const char* size = std::getenv("BENCH_SHADOW_SIZE"))
            Engine::RenderSettings::ShadowMapSize = std::atoi(size);
        if (std::getenv("BENCH_NO_SHADOWS") && Engine::Light::Sun()) Engine::Light::Sun()->Shadows = false;
    }
    ~Workload() {
        scene.reset();
        Engine::World::Get().Reset();
    }
};

struct FrameCost {
    double animation = 0.0;  // animators sampled and bones written
    double collect = 0.0;    // renderers queued, palettes copied
    double upload = 0.0;     // palette and effect uploads
    double cameras = 0.0;    // culling, instance upload, passes (a software driver's vertex work included)
    double render = 0.0;     // the renderer's whole frame on this thread, before glFinish
    double frame = 0.0;      // the whole frame with glFinish
};

// One frame as the loop runs it: update, animation, render, then wait for the GPU.
FrameCost RunFrame(Engine::Renderer& renderer, Workload& w, glm::ivec2 size) {
    // The CPU parts in CPU time of this thread (see support/CpuClock.h), the whole frame, which
    // waits for the rasteriser, in wall time.
    using Cpu = Bench::ThreadCpuClock;
    auto cpuMs = [](Cpu::time_point a, Cpu::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    FrameCost cost;
    auto start = Clock::now();
    Engine::World::Get().RunUpdate();
    w.scene->Update(kStep);
    auto a = Cpu::now();
    Engine::AnimatorComponent::UpdateAll(kStep);
    auto b = Cpu::now();
    renderer.Render(size);
    auto c = Cpu::now();
    glFinish();
    auto end = Clock::now();
    cost.animation = cpuMs(a, b);
    cost.render = cpuMs(b, c);
    const Engine::FrameTimings& t = renderer.LastFrameTimings();
    cost.collect = t.Collect;
    cost.upload = t.Upload;
    cost.cameras = t.Cameras;
    cost.frame = Ms(start, end);
    Engine::World::Get().FlushDestroyed();
    return cost;
}

// Every measured frame's costs, after `warmup` frames.
struct FrameSamples {
    std::vector<double> animation, collect, upload, cameras, render, frame, cpu;
};

FrameSamples Sample(Engine::Renderer& renderer, Workload& w, glm::ivec2 size, int warmup, int frames) {
    for (int i = 0; i < warmup; ++i) RunFrame(renderer, w, size);
    FrameSamples out;
    for (int i = 0; i < frames; ++i) {
        const FrameCost c = RunFrame(renderer, w, size);
        out.animation.push_back(c.animation);
        out.collect.push_back(c.collect);
        out.upload.push_back(c.upload);
        out.cameras.push_back(c.cameras);
        out.render.push_back(c.render);
        out.frame.push_back(c.frame);
        out.cpu.push_back(c.animation + c.render);
    }
    return out;
}

double Mean(const std::vector<double>& v) { return Bench::Summarise(v).Mean; }

// Figure 2 in a child process of this executable on Mesa's no-op driver; its lines are echoed and
// its goals go to the same goal file. Returns its exit status (-1 when it could not start).
int CpuFigureInChild(const char* self) {
    const std::string command = "GALLIUM_NOOP=1 BENCH_ONLY=2 '" + std::string(self) + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) std::fputs(line, stdout);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double StartupMs(const std::filesystem::path& showcase, double& reported) {
    std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + showcase.string() +
                          "' --first-frame-time --screensize 640x360 --agents 100 --frames 30 --seed 1 "
                          "--data-dir /tmp/bench_render_data 2>/dev/null";
    auto start = Clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1.0;
    char line[256];
    reported = -1.0;
    while (std::fgets(line, sizeof line, pipe))
        if (std::sscanf(line, "first-frame-ms %lf", &reported) == 1) break;
    auto printed = Clock::now();
    pclose(pipe);
    return reported < 0 ? -1.0 : Ms(start, printed);
}

}  // namespace

int main(int, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);
    Engine::Log::SetConsoleEnabled(false);
    const char* only = std::getenv("BENCH_ONLY");
    if (only && (std::strlen(only) != 1 || only[0] < '1' || only[0] > '4')) {
        // Running nothing would pass for running everything: a bad knob is an error.
        std::fprintf(stderr, "bench_render: BENCH_ONLY=%s: give a figure, 1 to 4\n", only);
        return 2;
    }
    auto runs = [only](int figure) { return !only || std::atoi(only) == figure; };
    const glm::ivec2 big{1280, 720};
    glm::ivec2 small{640, 360};
    if (const char* w = std::getenv("BENCH_SMALL_WIDTH")) small = {std::atoi(w), std::atoi(w) * 9 / 16};
    Engine::GlContext context(big.x, big.y);
    // After the context: the rasteriser's threads are running and stay free to use other cores.
    const Bench::PinnedCore pinned = Bench::PinToOneCore();
    Engine::Renderer renderer(context.Api());
    Engine::Services services;  // after the context: the services' GL objects go while it lives
    // The UI's draws go through the renderer's draw counter themselves.
    renderer.AddOverlayPass(
        "ui", [](const Engine::OverlayContext& o) { Engine::UI::UISystem::Get().Render(o.ScreenSize); });
    const std::string driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf("bench_render on %s, LP_NUM_THREADS=%s, %s\n", driver.c_str(), std::getenv("LP_NUM_THREADS"),
                Bench::Describe(pinned).c_str());
    std::fflush(stdout);
    Bench::Goals goals("bench_render");

    // 1. Draw calls.
    if (runs(1)) {
        Engine::Screen::SetSize(big.x, big.y);
        Workload w(300);
        Sample(renderer, w, big, 10, 5);
        const auto& s = renderer.LastFrameStats();
        std::printf(
            "draw calls per frame, 300 zombies + props + effects + HUD at %dx%d: %u (goal <= 40), "
            "%u instances, %u triangles (figures, no goal)\n",
            big.x, big.y, s.DrawCalls, s.Instances, s.Triangles);
        goals.AtMost("draw calls, 300 zombies + props + effects + HUD", s.DrawCalls, 40, "", 0);
    }
    // 2. The whole CPU side per zombie, on the no-op driver (in a child unless asked for alone).
    bool childMissed = false;  // the child's rows are in the goal file already
    if (!only) {
        std::fflush(stdout);
        const int status = CpuFigureInChild(argv[0]);
        childMissed = status == 1;
        if (status < 0 || status > 1)
            goals.NotMeasured("CPU per zombie", "<= 3.3 us", "the child on the no-op driver failed");
    } else if (runs(2)) {
        if (driver.find("NOOP") == std::string::npos)
            std::printf("(measuring on %s, not the no-op driver: its vertex work is counted too)\n",
                        driver.c_str());
        double perZombie[2] = {0, 0}, total[2] = {0, 0};
        const int crowds[2] = {300, 1000};
        // The two sides of the ratio in turns (three rounds, the order turned each round), so a
        // change of load on the machine reaches both alike.
        FrameSamples samples[2];
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < 2; ++i) {
                const int k = (i + round) % 2;
                Engine::Screen::SetSize(small.x, small.y);
                Workload w(crowds[k], false, false, false);
                const FrameSamples f = Sample(renderer, w, small, 10, 20);
                auto append = [](std::vector<double>& to, const std::vector<double>& from) {
                    to.insert(to.end(), from.begin(), from.end());
                };
                append(samples[k].animation, f.animation);
                append(samples[k].collect, f.collect);
                append(samples[k].upload, f.upload);
                append(samples[k].cameras, f.cameras);
                append(samples[k].render, f.render);
                append(samples[k].frame, f.frame);
                append(samples[k].cpu, f.cpu);
            }
        for (int k = 0; k < 2; ++k) {
            const FrameSamples& f = samples[k];
            const Bench::Summary cpu = Bench::Summarise(f.cpu);
            total[k] = cpu.Mean;
            perZombie[k] = total[k] * 1000.0 / crowds[k];
            std::printf(
                "CPU per frame, %4d zombies: animation %.3f ms + renderer %.3f ms = %.3f ms, p99 %.3f ms: "
                "%.2f us per zombie (goal <= 3.3)\n"
                "  (the renderer's own split, wall time: collect %.3f, upload %.3f, cull + instances + draws "
                "%.3f ms: figures, no goal)\n",
                crowds[k], Mean(f.animation), Mean(f.render), cpu.Mean, cpu.P99, perZombie[k],
                Mean(f.collect), Mean(f.upload), Mean(f.cameras));
            goals.AtMost("CPU per zombie, whole CPU side, " + std::to_string(crowds[k]) + " zombies (mean)",
                         perZombie[k], 3.3, " us");
        }
        std::printf("CPU 1000 vs 300 zombies: %.2fx (goal <= 3.5x)\n", total[1] / total[0]);
        goals.AtMost("CPU 1,000 zombies vs 300", total[1] / total[0], 3.5, "x");
    }

    // 3. Frame time at 640x360, 2 rasteriser threads, 100 zombies on screen, vs an empty frame.
    if (runs(3)) {
        Engine::Screen::SetSize(small.x, small.y);
        Bench::Summary full, empty;
        {
            const char* agents = std::getenv("BENCH_FRAME_AGENTS");
            Workload w(agents ? std::atoi(agents) : 100);
            full = Bench::Summarise(Sample(renderer, w, small, 10, 100).frame);
        }
        {
            Engine::World::Get().Reset();
            Engine::CameraView view;
            std::vector<double> frames;
            for (int i = 0; i < 60; ++i) {
                auto start = Clock::now();
                renderer.AddCameraView(view);
                renderer.Render(small);
                glFinish();
                if (i >= 10) frames.push_back(Ms(start, Clock::now()));
            }
            empty = Bench::Summarise(frames);
        }
        std::printf(
            "frame time at 640x360, 100 zombies + props + effects + HUD: median %.2f ms (goal <= 33), p99 "
            "%.2f ms, "
            "mean %.2f ms over %zu frames; empty frame median %.2f ms, p99 %.2f ms (figures, no goal)\n",
            full.Median, full.P99, full.Mean, full.Count, empty.Median, empty.P99);
        goals.AtMost("frame time 640x360, 100 zombies, LP_NUM_THREADS=2 (median)", full.Median, 33.0, " ms",
                     1);
    }
    // 4. Start-up of the showcase executable.
    if (runs(4)) {
        std::filesystem::path showcase = std::filesystem::path(argv[0]).parent_path() / "showcase";
        std::vector<double> wall, reported;
        for (int i = 0; i < 5; ++i) {
            double r = 0.0;
            double ms = StartupMs(showcase, r);
            if (ms < 0) break;
            wall.push_back(ms);
            reported.push_back(r);
        }
        if (wall.empty()) {
            std::printf("start-up: could not run %s\n", showcase.string().c_str());
            goals.NotMeasured("start-up to the first presented frame", "<= 400 ms", "showcase did not run");
        } else {
            const Bench::Summary w = Bench::Summarise(wall);
            std::printf(
                "start-up to first presented frame (showcase, 640x360, 100 zombies): median %.1f ms from "
                "spawn "
                "(goal <= 400); worst %.1f ms from spawn, %.1f ms from main (%zu runs; figures, no goal)\n",
                w.Median, w.Max, Median(reported), wall.size());
            goals.AtMost("start-up to the first presented frame (median)", w.Median, 400.0, " ms", 0);
        }
    }
    const int status = goals.Finish();
    return childMissed ? 1 : status;
}
