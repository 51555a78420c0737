// bench_levels: for each of the six level scenes, in one run on an offscreen GL context:
//
//   1. Bake: the navigation mesh baked from the level's static colliders (no cache).
//   2. Scene load, first: the whole level built as its scene builder builds it (tiles, props,
//      colliders, static batches, enemy templates and pools, the bake written to an empty cache).
//      The first level's first load also pays for loading and uploading the shared models.
//   3. Scene load, cached: the same level built again, its mesh read back from the cache
//      (goal: at most 100 ms).
//   4. A frame with 150 skinned zombies from the level's pools walking to the character, each
//      with its health bar (hurt, so shown): the frame time at 1280x720 on the software
//      rasteriser (median and 99th percentile) and the draw calls (goal: at most 45).
//
// Run headless: SDL_VIDEODRIVER=offscreen bench_levels (LP_NUM_THREADS=2 unless set).

#include "engine/anim/AnimatorComponent.h"
#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/UISystem.h"
#include "game/config/EnemyConfig.h"
#include "game/config/PrefabCatalog.h"
#include "game/core/ComponentPoolFactory.h"
#include "game/core/GameCaches.h"
#include "game/domain/EnemyModel.h"
#include "game/level/enemy/EnemyModuleView.h"
#include "game/level/enemy/EnemyView.h"
#include "game/level/healthbar/HealthBarView.h"
#include "game/level/player/PlayerView.h"
#include "game/level/scenes/LevelNavMesh.h"
#include "game/level/scenes/LevelScenes.h"
#include "game/prefabs/PrefabFactories.h"
#include "support/Goals.h"
#include "support/OneCore.h"
#include "support/Stats.h"

#include <epoxy/gl.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kZombies = 150;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Between levels: the scenes' objects go (their bodies and agents with them), and the mesh.
void Reset() {
    Engine::World::Get().Reset();
    Engine::Navigation::ClearMesh();
}

Engine::GameObject& Build(const Game::Level::Scenes::LevelSceneData& level,
                          const std::filesystem::path& cache, double& ms) {
    const auto start = Clock::now();
    // The meshes shipped with the assets are left aside: the first load is the bake's figure (a
    // player's first load reads the shipped mesh, as the cached load here reads the cache).
    Engine::GameObject& root =
        Game::Level::Scenes::BuildLevelScene(level, {.NavCacheFolder = cache, .UseShippedNavMesh = false});
    ms = MsSince(start);
    return root;
}

struct Crowd {
    std::list<Game::Domain::EnemyModel> Models;
    std::vector<Game::Level::Enemy::EnemyView*> Views;
};

// 150 zombies from the level's pools in rings round the character, walking to it, all hurt.
Crowd Populate(Engine::GameObject& level) {
    using namespace Game::Level;
    Crowd crowd;
    auto& pools = level.GetComponent<Enemy::EnemyModuleView>()->EnemiesMap.at(Enemy::EnemyType::Enemy);
    Engine::GameObject& character = Engine::Instantiate("SurvivorRanger", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto& player = *character.GetComponent<Player::PlayerView>();
    Engine::Instantiate("WeaponPistol", player.WeaponNode());
    player.NavAgent()->SetEnabled(true);
    player.Idle(0);
    for (int i = 0; i < kZombies; ++i) {
        auto* view = pools[static_cast<std::size_t>(i) % pools.size()]->Get<Enemy::EnemyView>();
        const float ring = 6.0f + 1.4f * static_cast<float>(i / 24);
        const float angle =
            6.2831853f * static_cast<float>(i % 24) / 24.0f + 0.1f * static_cast<float>(i / 24);
        view->SetPosition({std::cos(angle) * ring, 0.0f, std::sin(angle) * ring});
        view->NavAgent()->SetEnabled(true);
        view->NavAgent()->Warp(view->Position());
        view->NavAgent()->SetDestination({0, 0, 0});
        view->Walk(0);
        crowd.Models.emplace_back(view->Config());
        crowd.Models.back().Health = crowd.Models.back().HealthNominal / 2;
        view->HealthBar()->SetModel(&crowd.Models.back());
        crowd.Views.push_back(view);
    }
    return crowd;
}

}  // namespace

int main() {
    setenv("LP_NUM_THREADS", "2", 0);
    Engine::Log::SetConsoleEnabled(false);
    const glm::ivec2 size{1280, 720};
    Engine::GlContext context(size.x, size.y);
    const Bench::PinnedCore pinned = Bench::PinToOneCore();
    Engine::Renderer renderer(context.Api());
    Game::Core::GameCaches caches;  // let go after the engine's services, as the launch code does
    Engine::Services services;      // after the context: the services' GL objects go while it lives
    // The UI's draws go through the renderer's draw counter themselves.
    renderer.AddOverlayPass(
        "ui", [](const Engine::OverlayContext& o) { Engine::UI::UISystem::Get().Render(o.ScreenSize); });
    Engine::UI::UISystem::Get().InstallWorldPass(renderer);
    Engine::Screen::SetSize(size.x, size.y);
    std::printf("bench_levels on %s, LP_NUM_THREADS=%s, %s\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), std::getenv("LP_NUM_THREADS"),
                Bench::Describe(pinned).c_str());
    std::fflush(stdout);
    Bench::Goals goals("bench_levels");

    Game::Prefabs::RegisterPrefabFactories();
    Game::Config::PrefabCatalog::LoadAll();
    const auto levels = Game::Level::Scenes::LoadLevelScenes();
    const auto cache =
        std::filesystem::temp_directory_path() / ("bench-levels-" + std::to_string(::getpid()));

    std::printf(
        "(goals: cached load <= 100 ms, draws <= 45; bake, first load, frame and p99: figures, no goal)\n");
    std::printf("%-18s %9s %11s %12s %12s %10s %6s\n", "level", "bake ms", "first ms", "cached ms",
                "frame ms", "p99 ms", "draws");
    for (const auto& level : levels) {
        Reset();
        Engine::RenderSettings::Reset();
        std::filesystem::remove_all(cache);
        double first = 0.0, cached = 0.0;
        Engine::GameObject* root = &Build(level, cache, first);
        const double bake = root->GetComponent<Game::Level::Scenes::LevelNavMesh>()->BakeSeconds() * 1000.0;
        Engine::DestroyImmediate(*root);
        root = &Build(level, cache, cached);
        if (!root->GetComponent<Game::Level::Scenes::LevelNavMesh>()->FromCache())
            std::printf("  (%s: the second load did not read the cache)\n", level.Name.c_str());

        Crowd crowd = Populate(*root);
        Engine::GameObject& eye = Engine::GameObject::Create("Main Camera");
        auto& camera = eye.AddComponent<Engine::Camera>();
        camera.SetFieldOfView(45.0f);
        camera.SetClipPlanes(0.5f, 120.0f);
        eye.GetTransform().SetPosition({0.0f, 21.0f, -17.0f});
        eye.GetTransform().SetEulerAngles({52.0f, 0.0f, 0.0f});
        std::vector<double> frames;
        for (int i = 0; i < 130; ++i) {
            const auto start = Clock::now();
            Engine::World::Get().RunUpdate();
            Engine::Navigation::Update(kStep);
            Engine::AnimatorComponent::UpdateAll(kStep);
            renderer.Render(size);
            glFinish();
            Engine::World::Get().FlushDestroyed();
            if (i >= 10) frames.push_back(MsSince(start));
        }
        const auto frame = Bench::Summarise(frames);
        const unsigned draws = renderer.LastFrameStats().DrawCalls;
        std::printf("%-18s %9.1f %11.1f %12.1f %12.1f %10.1f %6u\n", level.Name.c_str(), bake, first, cached,
                    frame.Median, frame.P99, draws);
        std::fflush(stdout);
        goals.AtMost(level.Name + ": cached scene load", cached, 100.0, " ms", 1);
        goals.AtMost(level.Name + ": draw calls, 150 zombies and bars", draws, 45, "", 0);
        crowd.Views.clear();
        Reset();
    }
    std::filesystem::remove_all(cache);
    return goals.Finish();
}
