// The loop's own cost per frame (headless, one empty system per phase), the input snapshot, and
// the tween update with many running tweens (the menu runs a handful; a shaking camera one).
// Goals: the loop's frame and the ten-finger input frame at most 2 us each, a tween's step at
// most 50 ns.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tween.h"
#include "support/Goals.h"
#include "support/RatioReporter.h"

namespace {

void BM_EmptyFrame(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Time::Reset();
    Engine::FrameLoop loop(std::make_unique<Engine::HeadlessBackend>());
    int calls = 0;
    // One frame passes through a callback in each phase, so the figure includes dispatch as well
    // as the bare loop. The shared counter gives the callbacks an effect that is kept alive after
    // the timing.
    for (int p = 0; p < Engine::kPhaseCount; ++p)
        loop.AddSystem(static_cast<Engine::Phase>(p), "empty", [&calls] { ++calls; });
    for (auto _ : state) benchmark::DoNotOptimize(loop.RunFrame());
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_EmptyFrame);

void BM_InputFrameWithTenTouches(benchmark::State& state) {
    Engine::Input::Reset();
    for (int f = 0; f < 10; ++f) Engine::Input::DeviceTouch(f, {10.0f * f, 20.0f}, true, false);
    float x = 0.0f;
    for (auto _ : state) {
        x += 1.0f;
        // All ten positions change before each BeginFrame, so every timed snapshot has fresh
        // device input to take in.
        for (int f = 0; f < 10; ++f) Engine::Input::DeviceTouch(f, {x, 20.0f}, false, false);
        Engine::Input::BeginFrame();
        benchmark::DoNotOptimize(Engine::Input::TouchCount());
    }
    // Input state is static and outlives this function, so the ten touches would otherwise still
    // be there for whatever runs next.
    Engine::Input::Reset();
}
BENCHMARK(BM_InputFrameWithTenTouches);

void BM_TweenUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // Sized once and never grown: the tweens' lambdas hold references to these elements, which a
    // reallocation would leave dangling.
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    for (auto _ : state) {
        state.PauseTiming();
        Engine::TweenManager::Clear();
        for (float& v : values)
            Engine::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1000.0f)
                .SetEase(Engine::Ease::OutBack);
        Engine::TweenManager::Update(0.0f, 0.0f);  // the starts
        state.ResumeTiming();
        for (int frame = 0; frame < 60; ++frame) Engine::TweenManager::Update(1.0f / 60.0f, 1.0f / 60.0f);
    }
    // Counts single tween steps: with 10 tweens an iteration is 60 * 10 = 600 items, with 1000 it
    // is 60,000, so the two rates compare per tween.
    state.SetItemsProcessed(state.iterations() * 60 * count);
    // Must come before values is destroyed, since the manager's tweens still refer to it.
    Engine::TweenManager::Clear();
}
BENCHMARK(BM_TweenUpdate)->Arg(10)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    Bench::RatioReporter reporter;
    if (!Bench::RunPinnedBenchmarks("bench_runtime", argc, argv, reporter, 10)) return 1;
    // Each a small share of a 16.7 ms frame even on a slow phone: the loop itself, a frame of
    // input with ten fingers down, and one running tween's step.
    Bench::Goals goals("bench_runtime");
    goals.AtMost("loop's own frame, one empty system per phase (mean)",
                 reporter.Of("BM_EmptyFrame").Mean / 1000.0, 2.0, " us", 3);
    goals.AtMost("input frame with ten touches (mean)",
                 reporter.Of("BM_InputFrameWithTenTouches").Mean / 1000.0, 2.0, " us", 3);
    goals.AtMost("one tween's step among 1,000 (mean)",
                 reporter.Of("BM_TweenUpdate/1000").Mean / (60.0 * 1000.0), 50.0, " ns", 1);
    return goals.Finish();
}
