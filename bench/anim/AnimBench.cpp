// What one frame of animation costs per unit: a crowd of zombie animators, each advancing its
// walk (sampling every bone) and, as a drawn frame asks, its model matrices and skinning
// palette; beside it the same crowd where nothing asks for the palette (headless, or a unit
// nobody draws). The crowd plays out of step, as the game starts each walk at a random time.
// Goals: at most 1 us per zombie drawn; undrawn at most 0.8 x drawn (the palette is skipped);
// in the scene, a crowd writing only carried bones at most 0.9 x one writing every bone (see
// AnimSceneBench.cpp).
#include "engine/anim/Animator.h"
#include "engine/anim/GltfLoader.h"
#include "support/Goals.h"
#include "support/RatioReporter.h"
#include "tools/artgen/Catalog.h"
#include "tools/artgen/GlbWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

std::shared_ptr<const Engine::Anim::ModelAsset> ZombieModel(const char* kind) {
    for (ArtGen::ArtModel& m : ArtGen::BuildZombies())
        if (m.Name == kind) {
            const std::string path =
                (std::filesystem::temp_directory_path() / (m.Name + "-bench.glb")).string();
            ArtGen::WriteGlb(m, path);
            auto model = Engine::Anim::GltfLoader::Load(path);
            std::filesystem::remove(path);
            return model;
        }
    throw std::runtime_error(std::string("no zombie ") + kind);
}

std::shared_ptr<const Engine::Anim::AnimatorController> ZombieController(const char* kind) {
    return std::make_shared<Engine::Anim::AnimatorController>(
        ZombieModel(kind), std::vector<Engine::Anim::AnimatorLayerDesc>{
                               {"Base",
                                {{"Walk", "Walk"}, {"Attack", "Attack", false, "Walk"}, {"Idle", "Idle"}},
                                "Walk",
                                1.0f}});
}

// Drawn: every unit's palette is read, as the renderer does.
void BM_ZombieCrowdUpdate(benchmark::State& state) {
    const auto controller = ZombieController("ZombieWalker");
    const int count = static_cast<int>(state.range(0));
    std::vector<Engine::Anim::Animator> crowd;
    crowd.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        crowd.emplace_back(controller);
        crowd.back().Play("Walk", 0, static_cast<float>(i % 97) / 97.0f);
        if (i % 10 == 0) crowd.back().Play("Attack", 0, 0.0f);  // some strike while the rest walk
    }
    const bool drawn = state.range(1) != 0;
    for (auto _ : state) {
        for (auto& a : crowd) {
            a.Update(1.0f / 60.0f);
            if (drawn) benchmark::DoNotOptimize(a.SkinPalette().data());
        }
        benchmark::DoNotOptimize(crowd.back().LocalPose().data());
    }
    // Seconds per zombie per frame.
    state.counters["per_zombie"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["joints"] = static_cast<double>(controller->GetSkeleton().JointCount());
}
BENCHMARK(BM_ZombieCrowdUpdate)->Args({300, 1})->Args({300, 0})->Unit(benchmark::kMicrosecond);

// Two weighted layers (a blend in progress) cost the most: both are sampled and mixed.
void BM_BlendedLayersUpdate(benchmark::State& state) {
    auto controller = std::make_shared<Engine::Anim::AnimatorController>(
        ZombieModel("ZombieWalker"),
        std::vector<Engine::Anim::AnimatorLayerDesc>{{"A", {{"Walk", "Walk"}}, "Walk", 1.0f},
                                                     {"B", {{"Idle", "Idle"}}, "Idle", 0.5f}});
    Engine::Anim::Animator a(controller);
    for (auto _ : state) {
        a.Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(a.SkinPalette().data());
    }
}
BENCHMARK(BM_BlendedLayersUpdate)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    Bench::RatioReporter reporter;
    if (!Bench::RunPinnedBenchmarks("bench_anim", argc, argv, reporter, 10)) return 1;
    Bench::Goals goals("bench_anim");
    goals.AtMost("300 zombies drawn: animation per zombie (mean)",
                 reporter.Of("BM_ZombieCrowdUpdate/300/1").Mean / 300.0 / 1000.0, 1.0, " us", 3);
    goals.AtMost("300 zombies undrawn vs drawn (no palette asked for)",
                 reporter.Ratio("BM_ZombieCrowdUpdate/300/0", "BM_ZombieCrowdUpdate/300/1"), 0.8, "x");
    goals.AtMost("300 units in the scene: carried bones only vs every bone written",
                 reporter.Ratio("BM_ZombieCrowdWithBones/300/1", "BM_ZombieCrowdWithBones/300/0"), 0.9, "x");
    return goals.Finish();
}
