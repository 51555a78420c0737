// bench_render: the renderer's figures, all measured in one run on the showcase's workload.
//
//   1. Draw calls per frame with 300 zombies of 4 kinds, props, effects and the HUD (UI).
//   2. CPU time per frame of animation sampling + bone-palette copy and upload + render
//      submission, for 300 and 1,000 zombies, per zombie and as a ratio.
//   3. Frame time at 640x360 on Mesa's software rasteriser with LP_NUM_THREADS=2 and 100 zombies
//      on screen, against an empty frame of the same size.
//   4. Process start to the first presented frame of the showcase executable.
//
// Run headless: SDL_VIDEODRIVER=offscreen bench_render   (the benchmark sets LP_NUM_THREADS=2
// itself before GL starts, unless it is already set). Knobs for looking into the frame time:
// BENCH_FRAME_AGENTS=N (crowd of figure 3), BENCH_SMALL_WIDTH=W (its screen width, 16:9),
// BENCH_NO_SHADOWS=1, BENCH_SHADOW_SIZE=texels, BENCH_ONLY=N (run figure N alone, e.g. under a profiler).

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
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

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
    double cameras = 0.0;    // culling, instance upload, passes (llvmpipe's vertex work included)
    double frame = 0.0;      // the whole frame with glFinish
};

// One frame as the loop runs it: update, animation, render, then wait for the GPU.
FrameCost RunFrame(Engine::Renderer& renderer, Workload& w, glm::ivec2 size) {
    FrameCost cost;
    auto start = Clock::now();
    Engine::World::Get().RunUpdate();
    w.scene->Update(kStep);
    auto a = Clock::now();
    Engine::AnimatorComponent::UpdateAll(kStep);
    auto b = Clock::now();
    renderer.Render(size);
    glFinish();
    auto end = Clock::now();
    cost.animation = Ms(a, b);
    const Engine::FrameTimings& t = renderer.LastFrameTimings();
    cost.collect = t.Collect;
    cost.upload = t.Upload;
    cost.cameras = t.Cameras;
    cost.frame = Ms(start, end);
    Engine::World::Get().FlushDestroyed();
    return cost;
}

FrameCost Average(Engine::Renderer& renderer, Workload& w, glm::ivec2 size, int warmup, int frames) {
    for (int i = 0; i < warmup; ++i) RunFrame(renderer, w, size);
    std::vector<double> anim, collect, upload, cameras, frame;
    for (int i = 0; i < frames; ++i) {
        FrameCost c = RunFrame(renderer, w, size);
        anim.push_back(c.animation);
        collect.push_back(c.collect);
        upload.push_back(c.upload);
        cameras.push_back(c.cameras);
        frame.push_back(c.frame);
    }
    return {Median(anim), Median(collect), Median(upload), Median(cameras), Median(frame)};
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
    auto runs = [only](int figure) { return !only || std::atoi(only) == figure; };
    const glm::ivec2 big{1280, 720};
    glm::ivec2 small{640, 360};
    if (const char* w = std::getenv("BENCH_SMALL_WIDTH")) small = {std::atoi(w), std::atoi(w) * 9 / 16};
    Engine::GlContext context(big.x, big.y);
    Engine::Renderer renderer(context.Api());
    renderer.AddOverlayPass("ui", [](const Engine::OverlayContext& o) {
        int calls = Engine::UI::UISystem::Get().Render(o.ScreenSize);
        for (int i = 0; i < calls; ++i) Engine::Gl::Device::CountExternalDraw(0);
    });
    std::printf("bench_render on %s, LP_NUM_THREADS=%s\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), std::getenv("LP_NUM_THREADS"));

    // 1. Draw calls.
    if (runs(1)) {
        Engine::Screen::SetSize(big.x, big.y);
        Workload w(300);
        Average(renderer, w, big, 10, 5);
        const auto& s = renderer.LastFrameStats();
        std::printf(
            "draw calls per frame, 300 zombies + props + effects + HUD at %dx%d: %u (goal <= 40), "
            "%u instances, %u triangles\n",
            big.x, big.y, s.DrawCalls, s.Instances, s.Triangles);
    }
    // 2. CPU per zombie: animation + submission (collect, palette copy, upload).
    double perZombie[2] = {0, 0}, total[2] = {0, 0};
    const int crowds[2] = {300, 1000};
    for (int k = 0; k < 2 && runs(2); ++k) {
        Engine::Screen::SetSize(small.x, small.y);
        Workload w(crowds[k], false, false, false);
        FrameCost c = Average(renderer, w, small, 10, 30);
        total[k] = c.animation + c.collect + c.upload;
        perZombie[k] = total[k] * 1000.0 / crowds[k];
        std::printf(
            "CPU per frame, %4d zombies: animation %.3f ms + collect %.3f ms + upload %.3f ms = %.3f ms "
            "(%.2f us per zombie, goal <= 3.3); passes incl. software vertex work %.3f ms\n",
            crowds[k], c.animation, c.collect, c.upload, total[k], perZombie[k], c.cameras);
    }
    if (runs(2)) std::printf("CPU 1000 vs 300 zombies: %.2fx (goal <= 3.5x)\n", total[1] / total[0]);

    // 3. Frame time at 640x360, 2 rasteriser threads, 100 zombies on screen, vs an empty frame.
    if (runs(3)) {
        Engine::Screen::SetSize(small.x, small.y);
        double full = 0.0, empty = 0.0;
        {
            const char* agents = std::getenv("BENCH_FRAME_AGENTS");
            Workload w(agents ? std::atoi(agents) : 100);
            full = Average(renderer, w, small, 10, 40).frame;
        }
        {
            Engine::World::Get().Reset();
            Engine::CameraView view;
            std::vector<double> frames;
            for (int i = 0; i < 50; ++i) {
                auto start = Clock::now();
                renderer.AddCameraView(view);
                renderer.Render(small);
                glFinish();
                if (i >= 10) frames.push_back(Ms(start, Clock::now()));
            }
            empty = Median(frames);
        }
        std::printf(
            "frame time at 640x360, 100 zombies + props + effects + HUD: %.2f ms (goal <= 33), "
            "empty frame %.2f ms\n",
            full, empty);
    }
    // 4. Start-up of the showcase executable.
    if (runs(4)) {
        std::filesystem::path showcase = std::filesystem::path(argv[0]).parent_path() / "showcase";
        std::vector<double> wall, reported;
        for (int i = 0; i < 3; ++i) {
            double r = 0.0;
            double ms = StartupMs(showcase, r);
            if (ms < 0) break;
            wall.push_back(ms);
            reported.push_back(r);
        }
        if (wall.empty())
            std::printf("start-up: could not run %s\n", showcase.string().c_str());
        else
            std::printf(
                "start-up to first presented frame (showcase, 640x360, 100 zombies): %.1f ms from spawn, "
                "%.1f ms from main (median of %zu; goal <= 400)\n",
                Median(wall), Median(reported), wall.size());
    }
    benchmark::DoNotOptimize(perZombie);
    return 0;
}
