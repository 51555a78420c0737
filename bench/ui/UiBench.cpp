// A screen of 300 widgets (100 slot frames, 100 icons, 100 text labels with rich text) drawn
// offscreen. Figures: draw calls per frame (at most 10 asked), the time of a frame that draws
// the screen unchanged, and of one that first changes the container's size so that every
// rectangle and every text is laid out anew (asked: at most twice the unchanged frame). The goal
// holds on the CPU side, layout and batching (BuildBatch), which is what a re-layout adds: a
// whole frame at 1920x1080 also waits for the software rasteriser (glFinish), which draws the
// same either way and would hide the layout's cost; it is printed beside for information.
// Both sides are timed in alternation, sample by sample, so that they see the same machine.

#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Window.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/UISystem.h"
#include "support/CpuClock.h"
#include "support/Goals.h"
#include "support/RatioReporter.h"
#include "support/Stats.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Engine::UI;
namespace Objects = Engine::UI::UIObjects;

namespace {

const glm::ivec2 kScreen{1920, 1080};

struct UiScreen {
    std::unique_ptr<Engine::FrameLoop> loop;
    RectTransform* container = nullptr;
    bool wide = false;

    UiScreen() {
        Engine::HeadlessOptions options;
        options.Width = kScreen.x;
        options.Height = kScreen.y;
        options.OffscreenRendering = true;
        loop = std::make_unique<Engine::FrameLoop>(std::make_unique<Engine::HeadlessBackend>(options));
        loop->GetWindow()->MakeCurrent();
        UISystem& ui = UISystem::Get();
        ui.SetScreenSizeOverride(glm::vec2(kScreen));
        ui.LoadTheme();
        Canvas& canvas = Objects::CreateCanvas("Bench Canvas");
        container = &Objects::CreateRect("Container", canvas.GetRectTransform());
        container->Stretch(20, 20, 20, 20);
        for (int i = 0; i < 100; ++i) {
            // Stretched by anchors, so a change of the container's size moves and resizes all.
            const float x = float(i % 10) / 10.0f, y = float(i / 10) / 10.0f;
            Image& slot = Objects::CreateImage("Slot", *container, "SlotFrame");
            slot.GetRectTransform().SetAnchors({x, y}, {x + 0.1f, y + 0.1f});
            slot.GetRectTransform().SetSizeDelta({-8, -8});
            Image& icon = Objects::CreateImage("Icon", slot.GetRectTransform(), "IconKills");
            icon.GetRectTransform().SetAnchors({0, 0}, {0.35f, 1});
            icon.GetRectTransform().SetSizeDelta({-12, -12});
            icon.SetPreserveAspect(true);
            Text& label = Objects::CreateText("Label", slot.GetRectTransform(),
                                              "Kills <color=#ffb65e>" + std::to_string(i * 7) + "</color>",
                                              24, TextAnchor::MiddleLeft);
            label.GetRectTransform().SetAnchors({0.35f, 0}, {1, 1});
            label.GetRectTransform().SetSizeDelta({-6, -4});
        }
        Frame(false);  // Glyphs rendered, atlas uploaded.
        Frame(true);
        Frame(true);
    }

    void Change(bool relayout) {
        if (!relayout) return;
        // One canvas unit wider or narrower: every rectangle changes size, every text re-flows.
        wide = !wide;
        container->Stretch(20, 20, wide ? 21.0f : 20.0f, 20);
    }

    // Layout and batching only: the CPU side of a frame.
    size_t Batch(bool relayout) {
        Change(relayout);
        return UISystem::Get().BuildBatch().Vertices().size();
    }

    int Frame(bool relayout) {
        UISystem& ui = UISystem::Get();
        Change(relayout);
        glViewport(0, 0, kScreen.x, kScreen.y);
        glClear(GL_COLOR_BUFFER_BIT);
        int draws = ui.Render(kScreen);
        glFinish();  // The frame's whole cost, GPU included.
        return draws;
    }
};

UiScreen& Shared() {
    static UiScreen bench;
    return bench;
}

void BM_DrawUnchanged(benchmark::State& state) {
    UiScreen& b = Shared();
    int draws = 0;
    for (auto _ : state) draws = b.Frame(false);
    state.counters["draw_calls"] = draws;
    state.counters["widgets"] = UISystem::Get().LastFrameStats().Graphics;
}
BENCHMARK(BM_DrawUnchanged)->Unit(benchmark::kMicrosecond);

void BM_RelayoutAndDraw(benchmark::State& state) {
    UiScreen& b = Shared();
    int draws = 0, rebuilt = 0;
    for (auto _ : state) {
        draws = b.Frame(true);
        rebuilt = UISystem::Get().LastFrameStats().MeshesRebuilt;
    }
    state.counters["draw_calls"] = draws;
    state.counters["meshes_rebuilt"] = rebuilt;
}
BENCHMARK(BM_RelayoutAndDraw)->Unit(benchmark::kMicrosecond);

void BM_BatchUnchanged(benchmark::State& state) {
    UiScreen& b = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(b.Batch(false));
}
BENCHMARK(BM_BatchUnchanged)->Unit(benchmark::kMicrosecond);

void BM_BatchRelayout(benchmark::State& state) {
    UiScreen& b = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(b.Batch(true));
}
BENCHMARK(BM_BatchRelayout)->Unit(benchmark::kMicrosecond);

// The ratios, each side timed in alternation with the other so both see the same machine state.
void CheckGoals(Bench::Goals& goals) {
    UiScreen& b = Shared();
    using Clock = std::chrono::steady_clock;
    auto us = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::micro>(to - from).count();
    };
    // The CPU side in CPU time of this thread (see support/CpuClock.h); whole frames, which wait for
    // the rasteriser's threads, in wall time.
    using Cpu = Bench::ThreadCpuClock;
    auto cpuUs = [](Cpu::time_point from, Cpu::time_point to) {
        return std::chrono::duration<double, std::micro>(to - from).count();
    };
    constexpr int kRounds = 300;
    constexpr int kFrameRounds = 100;  // whole frames are slow on the software rasteriser
    std::vector<double> drawOnly, relayout, batchOnly, batchRelayout;
    int draws = 0;
    for (int i = 0; i < kFrameRounds; ++i) {
        const auto t0 = Clock::now();
        draws = std::max(draws, b.Frame(false));
        const auto t1 = Clock::now();
        draws = std::max(draws, b.Frame(true));
        const auto t2 = Clock::now();
        drawOnly.push_back(us(t0, t1));
        relayout.push_back(us(t1, t2));
    }
    for (int i = 0; i < kRounds; ++i) {
        const auto t0 = Cpu::now();
        b.Batch(false);
        const auto t1 = Cpu::now();
        b.Batch(true);
        const auto t2 = Cpu::now();
        batchOnly.push_back(cpuUs(t0, t1));
        batchRelayout.push_back(cpuUs(t1, t2));
    }
    const Bench::Summary frame = Bench::Summarise(drawOnly), frameRelayout = Bench::Summarise(relayout);
    const Bench::Summary cpu = Bench::Summarise(batchOnly), cpuRelayout = Bench::Summarise(batchRelayout);
    const int widgets = UISystem::Get().LastFrameStats().Graphics;
    std::printf("\nbench_ui: %d widgets (100 text labels), %d draw calls per frame at most\n", widgets,
                draws);
    std::printf("  %-44s %10s %10s   (in alternation; figures, no goal: the goals below compare them)\n", "",
                "mean us", "p99 us");
    std::printf("  (CPU side: %d samples each; whole frames: %d)\n", kRounds, kFrameRounds);
    std::printf("  %-44s %10.1f %10.1f\n", "CPU side (layout + batch), unchanged", cpu.Mean, cpu.P99);
    std::printf("  %-44s %10.1f %10.1f\n", "CPU side (layout + batch), re-laid out", cpuRelayout.Mean,
                cpuRelayout.P99);
    std::printf("  %-44s %10.1f %10.1f\n", "whole frame with glFinish, unchanged", frame.Mean, frame.P99);
    std::printf("  %-44s %10.1f %10.1f\n", "whole frame with glFinish, re-laid out", frameRelayout.Mean,
                frameRelayout.P99);
    std::printf(
        "  whole frame ratio %.2fx (figure, no goal: the rasteriser's share is the same on both sides)\n",
        frameRelayout.Mean / frame.Mean);
    goals.AtMost("draw calls, 300 widgets with 100 text labels", draws, 10, "", 0);
    goals.AtMost("re-layout vs unchanged, CPU side (mean)", cpuRelayout.Mean / cpu.Mean, 2.0, "x");
}

}  // namespace

int main(int argc, char** argv) {
    // Before the shared bench (its window outlives main): the UI goes while the context lives.
    Engine::Services services;
    try {
        Shared();  // the GL context first: the rasteriser's threads stay free of the pinning below
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_ui: %s\n", e.what());
        return 1;
    }
    Bench::RatioReporter reporter(Bench::RatioReporter::Time::Real);  // whole frames wait for the rasteriser
    if (!Bench::RunPinnedBenchmarks("bench_ui", argc, argv, reporter, 5)) return 1;
    Bench::Goals goals("bench_ui");
    CheckGoals(goals);
    UISystem::Get().ReleaseGl();
    return goals.Finish();
}
