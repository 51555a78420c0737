// bench_world_ui: 300 health bars (world canvases) over a crowd, drawn by one camera offscreen.
// Figures: draw calls of the world pass per frame (asked: at most a few), and the CPU time of a
// frame with the bars against the same frame with the bars hidden, for bars left unchanged and
// for bars whose fill and number all change every frame (the worst a fight can do).
// BENCH_SHOT=file.png writes the picture they were measured on.

#include "engine/render/GlContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WorldBar.h"
#include "engine/ui/WorldCanvas.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr int kBars = 300;

struct Bench {
    std::unique_ptr<GlContext> context = std::make_unique<GlContext>(64, 32);
    std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>(context->Api());
    std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(1280, 720, 24);
    std::vector<UI::WorldBar*> bars;
    int tick = 0;

    Bench() {
        UI::UISystem::Get().InstallWorldPass(*renderer);
        RenderSettings::Sun.Enabled = false;
        for (int i = 0; i < kBars; ++i) {
            GameObject& unit = GameObject::Create("Unit");
            unit.GetTransform().SetPosition({float(i % 20) - 10.0f, 0, float(i / 20) * 1.5f});
            auto& bar = GameObject::Create("HealthBar", &unit.GetTransform()).AddComponent<UI::WorldBar>();
            bar.SetSize({0.9f, 0.18f});
            bar.SetOffset({0, 1.8f, 0});
            bar.SetFillColor({0.9f, 0.2f, 0.2f, 1});
            bar.SetFill(0.5f);
            bar.SetText("50");
            bars.push_back(&bar);
        }
        for (int i = 0; i < 3; ++i) Frame(true, false);  // glyphs rendered, buffers grown
    }

    void SetVisible(bool visible) {
        for (UI::WorldBar* bar : bars) bar->SetVisible(visible);
    }

    // One frame; `changing`: every bar shows a new value first.
    void Frame(bool visible, bool changing) {
        if (changing) {
            ++tick;
            for (std::size_t i = 0; i < bars.size(); ++i) {
                const int health = int((i * 7 + std::size_t(tick)) % 99) + 1;
                bars[i]->SetFill(float(health) / 100.0f);
                bars[i]->SetText(std::to_string(health));
            }
        }
        SetVisible(visible);
        CameraView view;
        view.Position = {0, 12, -14};
        view.Rotation = glm::mat4_cast(Rotation::LookRotation({0, -0.6f, 1}));
        view.Shadows = false;
        view.Target = target;
        renderer->AddCameraView(view);
        renderer->Render({64, 32});
    }
};

Bench& Shared() {
    static Bench bench;
    return bench;
}

void BM_BarsUnchanged(benchmark::State& state) {
    Bench& b = Shared();
    for (auto _ : state) b.Frame(true, false);
    state.counters["draw_calls"] = UI::UISystem::Get().LastWorldStats().drawCalls;
    state.counters["bars_drawn"] = UI::UISystem::Get().LastWorldStats().drawn;
}
BENCHMARK(BM_BarsUnchanged)->Unit(benchmark::kMicrosecond);

void BM_BarsChanging(benchmark::State& state) {
    Bench& b = Shared();
    for (auto _ : state) b.Frame(true, true);
    state.counters["draw_calls"] = UI::UISystem::Get().LastWorldStats().drawCalls;
}
BENCHMARK(BM_BarsChanging)->Unit(benchmark::kMicrosecond);

void BM_BarsHidden(benchmark::State& state) {
    Bench& b = Shared();
    for (auto _ : state) b.Frame(false, false);
}
BENCHMARK(BM_BarsHidden)->Unit(benchmark::kMicrosecond);

// The figures, measured in alternation so that all three see the same machine state. The GPU
// is waited for outside the timed part: these are the CPU's costs.
void PrintFigures() {
    Bench& b = Shared();
    using Clock = std::chrono::steady_clock;
    const int rounds = 100;
    double hidden = 0, unchanged = 0, changing = 0;
    int draws = 0, drawn = 0;
    auto timed = [&](bool visible, bool change) {
        glFinish();
        const auto t0 = Clock::now();
        b.Frame(visible, change);
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    };
    for (int i = 0; i < rounds; ++i) {
        hidden += timed(false, false);
        unchanged += timed(true, false);
        draws = std::max(draws, UI::UISystem::Get().LastWorldStats().drawCalls);
        drawn = UI::UISystem::Get().LastWorldStats().drawn;
        changing += timed(true, true);
    }
    std::printf("bench_world_ui: %d bars, %d in view, %d draw calls per frame for all of them (limit 3)\n",
                kBars, drawn, draws);
    std::printf(
        "bench_world_ui: frame CPU time without bars %.1f us, with bars %.1f us (%.2f us per bar), with "
        "every "
        "bar changing %.1f us (%.2f us per bar)\n",
        hidden / rounds, unchanged / rounds, (unchanged - hidden) / rounds / kBars, changing / rounds,
        (changing - hidden) / rounds / kBars);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        Shared();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_world_ui: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    PrintFigures();
    // BENCH_SHOT=file.png: the picture the figures were measured on, to look at.
    if (const char* shot = std::getenv("BENCH_SHOT")) Shared().target->ReadPixels().WritePng(shot);
    UI::UISystem::Get().ReleaseGl();
    benchmark::Shutdown();
    return 0;
}
