// The animation phase in the scene: 300 zombie object trees, each with an AnimatorComponent that
// samples its walk and writes the bones' transforms every frame: every bone (BoneWrites::All,
// second argument 0), or as the game's units do, only the bones that carry something (Carried,
// 1: here a weapon in one hand and a body on the hips, which the animator is told to pass over, as
// a ragdoll's parts are).
#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/GltfLoader.h"
#include "engine/anim/ModelNodeTree.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "tools/artgen/Catalog.h"
#include "tools/artgen/GlbWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// A component standing in for a ragdoll's part on a bone.
struct Marker : Engine::Component {};

Engine::Transform* FindNode(Engine::Transform& node, const char* name) {
    if (node.GetGameObject().GetName() == name) return &node;
    for (Engine::Transform* child : node.GetChildren())
        if (Engine::Transform* found = FindNode(*child, name)) return found;
    return nullptr;
}

void BM_ZombieCrowdWithBones(benchmark::State& state) {
    Engine::Services services;  // the crowd's world, for this run only
    ArtGen::ArtModel walker = ArtGen::BuildZombies().front();
    const std::string path =
        (std::filesystem::temp_directory_path() / "ZombieWalker-scene-bench.glb").string();
    ArtGen::WriteGlb(walker, path);
    const auto model = Engine::Anim::GltfLoader::Load(path);
    std::filesystem::remove(path);
    const auto controller = std::make_shared<Engine::Anim::AnimatorController>(
        model, std::vector<Engine::Anim::AnimatorLayerDesc>{
                   {"Base",
                    {{"Walk", "Walk"}, {"Attack", "Attack", false, "Walk"}, {"Idle", "Idle"}},
                    "Walk",
                    1.0f}});
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Engine::GameObject& unit = Engine::CreateModelNodeTree(*model, nullptr);
        auto& animator = unit.AddComponent<Engine::AnimatorComponent>(controller);
        if (state.range(1) != 0) {
            if (Engine::Transform* hand = FindNode(unit.GetTransform(), "Hand_R"))
                Engine::GameObject::Create("Weapon", hand);
            if (Engine::Transform* hips = FindNode(unit.GetTransform(), "Hips"))
                animator.IgnoreCarrier(hips->GetGameObject().AddComponent<Marker>());
            animator.SetBoneWrites(Engine::AnimatorComponent::BoneWrites::Carried);
        }
        animator.Play("Walk", 0, static_cast<float>(i % 97) / 97.0f);
    }
    for (auto _ : state) Engine::AnimatorComponent::UpdateAll(1.0f / 60.0f);
    state.counters["per_zombie"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ZombieCrowdWithBones)->Args({300, 0})->Args({300, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
