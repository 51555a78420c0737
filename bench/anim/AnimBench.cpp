// What one frame of animation costs per unit: a crowd of zombie animators, each advancing its
// walk (sampling every bone, model matrices, skinning palette). The crowd plays out of step, as
// the game starts each walk at a random time. Reported as time per zombie.
#include "engine/anim/Animator.h"
#include "engine/anim/GltfLoader.h"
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
    for (auto _ : state) {
        for (auto& a : crowd) a.Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(crowd.back().SkinPalette().data());
    }
    // Seconds per zombie per frame.
    state.counters["per_zombie"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["joints"] = static_cast<double>(controller->GetSkeleton().JointCount());
}
BENCHMARK(BM_ZombieCrowdUpdate)->Arg(300)->Unit(benchmark::kMicrosecond);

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
    return 0;
}
