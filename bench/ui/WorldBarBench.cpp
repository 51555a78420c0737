// bench_world_ui: 300 health bars (world canvases) over a crowd, drawn by one camera offscreen.
// Figures: draw calls of the world pass per frame (goal: at most 3 for all 300), and this
// thread's CPU time of a frame with the bars against the same frame with the bars hidden, for
// bars left unchanged and for bars whose fill and number all change every frame (the worst a
// fight can do; goal: at most 10 us per bar). BENCH_SHOT=file.png writes the picture measured.

#include "engine/render/GlContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WorldBar.h"
#include "engine/ui/WorldCanvas.h"

#include "support/CpuClock.h"
#include "support/Goals.h"
#include "support/RatioReporter.h"
#include "support/Stats.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr int kBars = 300;

struct Bars {
    std::unique_ptr<GlContext> context = std::make_unique<GlContext>(64, 32);
    std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>(context->Api());
    std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(1280, 720, 24);
    std::vector<UI::WorldBar*> bars;
    int tick = 0;

    Bars() {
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

Bars& Shared() {
    static Bars bench;
    return bench;
}

void BM_BarsUnchanged(benchmark::State& state) {
    Bars& b = Shared();
    for (auto _ : state) b.Frame(true, false);
    state.counters["draw_calls"] = UI::UISystem::Get().LastWorldStats().DrawCalls;
    state.counters["bars_drawn"] = UI::UISystem::Get().LastWorldStats().Drawn;
}
BENCHMARK(BM_BarsUnchanged)->Unit(benchmark::kMicrosecond);

void BM_BarsChanging(benchmark::State& state) {
    Bars& b = Shared();
    for (auto _ : state) b.Frame(true, true);
    state.counters["draw_calls"] = UI::UISystem::Get().LastWorldStats().DrawCalls;
}
BENCHMARK(BM_BarsChanging)->Unit(benchmark::kMicrosecond);

void BM_BarsHidden(benchmark::State& state) {
    Bars& b = Shared();
    for (auto _ : state) b.Frame(false, false);
}
BENCHMARK(BM_BarsHidden)->Unit(benchmark::kMicrosecond);

// The figures, each side timed in alternation with the others so all see the same machine
// state, in this thread's CPU time (support/CpuClock.h): the rasteriser's threads are not
// counted, the world pass's CPU work (layout, meshing, culling, ordering, upload) is.
void CheckGoals(::Bench::Goals& goals) {
    Bars& b = Shared();
    using Cpu = ::Bench::ThreadCpuClock;
    constexpr int kRounds = 100;
    std::vector<double> hidden, unchanged, changing;
    int draws = 0, drawn = 0;
    auto timed = [&](bool visible, bool change) {
        glFinish();
        const auto t0 = Cpu::now();
        b.Frame(visible, change);
        return std::chrono::duration<double, std::micro>(Cpu::now() - t0).count();
    };
    for (int i = 0; i < kRounds; ++i) {
        hidden.push_back(timed(false, false));
        unchanged.push_back(timed(true, false));
        draws = std::max(draws, UI::UISystem::Get().LastWorldStats().DrawCalls);
        drawn = UI::UISystem::Get().LastWorldStats().Drawn;
        changing.push_back(timed(true, true));
        draws = std::max(draws, UI::UISystem::Get().LastWorldStats().DrawCalls);
    }
    const ::Bench::Summary none = ::Bench::Summarise(hidden), still = ::Bench::Summarise(unchanged),
                           moving = ::Bench::Summarise(changing);
    std::printf("\nbench_world_ui: %d bars, %d in view, %d draw calls per frame for all of them\n", kBars,
                drawn, draws);
    std::printf("  %-44s %10s %10s   (CPU time, %d samples each, in alternation; figures, no goal)\n", "",
                "mean us", "p99 us", kRounds);
    std::printf("  %-44s %10.1f %10.1f\n", "frame, bars hidden", none.Mean, none.P99);
    std::printf("  %-44s %10.1f %10.1f\n", "frame, 300 bars unchanged", still.Mean, still.P99);
    std::printf("  %-44s %10.1f %10.1f\n", "frame, 300 bars all changing", moving.Mean, moving.P99);
    std::printf("  per bar: %.2f us unchanged (figure, no goal), %.2f us changing (goal <= 10)\n",
                (still.Mean - none.Mean) / kBars, (moving.Mean - none.Mean) / kBars);
    goals.AtMost("world pass draw calls, 300 bars in view", draws, 3, "", 0);
    goals.AtMost("CPU per bar, all changing every frame", (moving.Mean - none.Mean) / kBars, 10.0, " us");
}

}  // namespace

int main(int argc, char** argv) {
    // Before the shared bars (their context outlives main): the UI goes while the context lives.
    Engine::Services services;
    try {
        Shared();  // the GL context first: the rasteriser's threads stay free of the pinning below
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_world_ui: %s\n", e.what());
        return 1;
    }
    ::Bench::RatioReporter reporter(::Bench::RatioReporter::Time::Cpu);
    if (!::Bench::RunPinnedBenchmarks("bench_world_ui", argc, argv, reporter, 5)) return 1;
    ::Bench::Goals goals("bench_world_ui");
    CheckGoals(goals);
    // BENCH_SHOT=file.png: the picture the figures were measured on, to look at.
    if (const char* shot = std::getenv("BENCH_SHOT")) Shared().target->ReadPixels().WritePng(shot);
    UI::UISystem::Get().ReleaseGl();
    return goals.Finish();
}
