// A screen of 300 widgets (100 slot frames, 100 icons, 100 text labels with rich text) drawn
// offscreen. Figures: draw calls per frame (at most 10 asked), the time of a frame that draws
// the screen unchanged, and of one that first changes the container's size so that every
// rectangle and every text is laid out anew (asked: at most twice the unchanged frame). Whole
// frames wait for the GPU (glFinish); the Batch figures are the CPU side alone, where layout
// costs show most.

#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Window.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace Engine::UI;
namespace Objects = Engine::UI::UIObjects;

namespace {

const glm::ivec2 kScreen{1920, 1080};

struct Bench {
    std::unique_ptr<Engine::FrameLoop> loop;
    RectTransform* container = nullptr;
    bool wide = false;

    Bench() {
        Engine::HeadlessOptions options;
        options.width = kScreen.x;
        options.height = kScreen.y;
        options.offscreenRendering = true;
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

Bench& Shared() {
    static Bench bench;
    return bench;
}

void BM_DrawUnchanged(benchmark::State& state) {
    Bench& b = Shared();
    int draws = 0;
    for (auto _ : state) draws = b.Frame(false);
    state.counters["draw_calls"] = draws;
    state.counters["widgets"] = UISystem::Get().LastFrameStats().graphics;
}
BENCHMARK(BM_DrawUnchanged)->Unit(benchmark::kMicrosecond);

void BM_RelayoutAndDraw(benchmark::State& state) {
    Bench& b = Shared();
    int draws = 0, rebuilt = 0;
    for (auto _ : state) {
        draws = b.Frame(true);
        rebuilt = UISystem::Get().LastFrameStats().meshesRebuilt;
    }
    state.counters["draw_calls"] = draws;
    state.counters["meshes_rebuilt"] = rebuilt;
}
BENCHMARK(BM_RelayoutAndDraw)->Unit(benchmark::kMicrosecond);

void BM_BatchUnchanged(benchmark::State& state) {
    Bench& b = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(b.Batch(false));
}
BENCHMARK(BM_BatchUnchanged)->Unit(benchmark::kMicrosecond);

void BM_BatchRelayout(benchmark::State& state) {
    Bench& b = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(b.Batch(true));
}
BENCHMARK(BM_BatchRelayout)->Unit(benchmark::kMicrosecond);

// The ratio, measured the same way in alternation so both see the same machine state.
void PrintRatio() {
    Bench& b = Shared();
    using Clock = std::chrono::steady_clock;
    double drawOnly = 0, relayout = 0;
    int draws = 0;
    const int rounds = 200;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = Clock::now();
        draws = std::max(draws, b.Frame(false));
        auto t1 = Clock::now();
        b.Frame(true);
        auto t2 = Clock::now();
        drawOnly += std::chrono::duration<double, std::micro>(t1 - t0).count();
        relayout += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    double batchOnly = 0, batchRelayout = 0;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = Clock::now();
        b.Batch(false);
        auto t1 = Clock::now();
        b.Batch(true);
        auto t2 = Clock::now();
        batchOnly += std::chrono::duration<double, std::micro>(t1 - t0).count();
        batchRelayout += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const int widgets = UISystem::Get().LastFrameStats().graphics;
    std::printf("bench_ui: %d widgets (100 text labels), %d draw calls per frame (limit 10)\n", widgets,
                draws);
    std::printf("bench_ui: draw unchanged %.1f us, re-layout + draw %.1f us, ratio %.2f (limit 2.00)\n",
                drawOnly / rounds, relayout / rounds, relayout / drawOnly);
    std::printf(
        "bench_ui: CPU side only (layout + batch): unchanged %.1f us, re-layout %.1f us, ratio %.2f\n",
        batchOnly / rounds, batchRelayout / rounds, batchRelayout / batchOnly);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        Shared();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_ui: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    PrintRatio();
    UISystem::Get().ReleaseGl();
    benchmark::Shutdown();
    return 0;
}
