// bench_enemies: the zombies' whole simulation as a level runs it, headless, on one core:
// the enemy and weapon modules, every enemy's states, the character firing ten shots a second
// at the nearest zombie (through its shot event, as its attack state does), bullets, deaths with
// ragdolls and rings of small zombies, the crowd, the physics step and the animation of every
// skinned unit. No rendering; the camera and its on-screen test are left out.
//
//   For 250, 500, 1,000 and 2,000 zombies on a flat arena sized for 0.25 zombies per square
//   metre (constant density), all chasing the character: mean and 99th percentile of the CPU
//   time of a 60 Hz tick, and the cost per zombie. Goals for 1,000: mean <= 6 ms, p99 <= 1.6 x
//   mean. Beside them the heap allocations per tick after warm-up (every library's counted).
//   Then the last level with 300 zombies drawn at 1280x720 on the GL context (offscreen,
//   llvmpipe with LP_NUM_THREADS=2 unless set): frame time and draw calls (goal: at most 45).
//
// `bench_enemies N` runs N zombies alone, for a profiler.

#include "engine/anim/AnimatorComponent.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UISystem.h"
#include "game/config/GameConfig.h"
#include "game/config/PrefabCatalog.h"
#include "game/core/ComponentPoolFactory.h"
#include "game/core/Context.h"
#include "game/core/ITimerClock.h"
#include "game/core/Injector.h"
#include "game/core/Timer.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/enemy/EnemyModuleView.h"
#include "game/level/enemy/EnemyView.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerView.h"
#include "game/level/scenes/LevelScenes.h"
#include "game/level/weapon/WeaponModuleSetup.h"
#include "game/level/weapon/WeaponModuleView.h"
#include "game/level/weapon/WeaponView.h"
#include "game/modules/EnemyModule.h"
#include "game/modules/WeaponModule.h"
#include "game/prefabs/PrefabFactories.h"
#include "game/ui/GameView.h"
#include "support/CpuClock.h"
#include "support/Goals.h"
#include "support/OneCore.h"
#include "support/Stats.h"
#include "tests/support/AllocationCounter.h"

#include <epoxy/gl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Game;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kDensity = 0.25f;  // zombies per square metre
constexpr int kWarmupTicks = 120;
constexpr int kMeasuredTicks = 600;

struct EngineClock : Game::Core::ITimerClock {
    float GetTime() const override { return Engine::Time::GameTime(); }
};

// A flat square arena with the level view, its spawn points round the edge, and the pools of the
// shipped zombie kinds.
struct Arena {
    Engine::GameObject* Root = nullptr;
    Level::LevelView* View = nullptr;
    Level::Enemy::EnemyModuleView* Pools = nullptr;
};

Arena BuildArena(float side, int perPool) {
    Arena arena;
    Engine::GameObject& root = Engine::GameObject::Create("Arena");
    Engine::GameObject& ground = Engine::GameObject::Create("Ground", &root.GetTransform());
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<Engine::BoxCollider>(glm::vec3(side, 1.0f, side));
    Engine::Nav::NavGeometry geometry;
    geometry.AddGround({-side / 2, -side / 2}, {side / 2, side / 2});
    // Room for every zombie of the largest run and the rings their heavies leave.
    Engine::Navigation::SetMesh(Engine::Nav::NavMesh::Bake(geometry, {.AgentRadius = 0.4f}),
                                {.MaxAgents = 4096});

    Engine::GameObject& spawns = Engine::GameObject::Create("SpawnPoints", &root.GetTransform());
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        Engine::GameObject::Create("Spawn" + std::to_string(i), &spawns.GetTransform())
            .GetTransform()
            .SetPosition({std::cos(a) * side * 0.45f, 0.0f, std::sin(a) * side * 0.45f});
    }
    Engine::GameObject& templates = Engine::GameObject::Create("Templates", &root.GetTransform());
    templates.SetActive(false);
    Engine::GameObject& content = Engine::GameObject::Create("Enemies", &root.GetTransform());
    auto pool = [&](const char* kind) {
        Engine::GameObject& original = Engine::Instantiate(kind, &templates.GetTransform());
        return &content.AddComponent<UI::Pool::ComponentPoolFactory>(&original, perPool,
                                                                     &content.GetTransform());
    };
    Level::Enemy::EnemyModuleView::Pools regular{pool("ZombieWalker"), pool("ZombieRunner"),
                                                 pool("ZombieHeavy")};
    Level::Enemy::EnemyModuleView::Pools small{pool("ZombieSmall")};
    Engine::GameObject& light = Engine::GameObject::Create("Light", &root.GetTransform());
    arena.View = &root.AddComponent<Level::LevelView>(&light, &spawns.GetTransform(),
                                                      Level::CameraBounds{{0, 0, 0}, {side, 1, side}});
    arena.Pools = &root.AddComponent<Level::Enemy::EnemyModuleView>(regular, small);
    arena.Root = &root;
    return arena;
}

// One level's run with `zombies` chasing the character from all over the arena.
class Run {
public:
    // On the flat arena sized for kDensity, or in a level scene (zombies spread over 40 x 40 m).
    explicit Run(int zombies, const Level::Scenes::LevelSceneData* scene = nullptr) : _zombies(zombies) {
        float side = std::sqrt(static_cast<float>(zombies) / kDensity);
        if (scene) {
            side = 40.0f;
            Engine::GameObject& root = Level::Scenes::BuildLevelScene(*scene, {.UseNavCache = false});
            _arena = {&root, root.GetComponent<Level::LevelView>(),
                      root.GetComponent<Level::Enemy::EnemyModuleView>()};
        } else {
            _arena = BuildArena(side, zombies / 3 + 8);
        }
        Config::LevelConfig lvl = _config.Levels.front();
        lvl.EnemiesOnStart = zombies;
        lvl.EnemySpawnRateMin = lvl.EnemySpawnRateMax = 0.1f;  // the killed are replaced
        _arena.View->SetLvlConfig(lvl);
        Engine::GameObject& gameView = Engine::GameObject::Create("GameView");
        _gameView = &gameView.AddComponent<UI::GameView>();  // no joystick: nobody touches the screen
        _context.Install(&_injector, &_timer, &_manager, &_config, _arena.View, _gameView);

        const Config::PlayerConfig& playerConfig = _config.PlayersMap.at(_manager.Model.SelectedPlayer);
        auto& character =
            Engine::Instantiate(playerConfig.Prefab.Name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        _player = std::make_unique<Level::Player::PlayerController>(
            *character.GetComponent<Level::Player::PlayerView>(), playerConfig, _context);
        _player->Model.Health = _player->Model.HealthNominal = 1 << 30;  // it must outlive the run
        _manager.Player = _player.get();
        _weaponView = &Level::Weapon::AddWeaponModuleView(gameView, {"BulletRound", "BulletTracer"}, 48);

        _enemies = std::make_unique<Modules::EnemyModule>(*_arena.Pools);
        _injector.Inject(_enemies.get());
        _enemies->Initialize();
        _weapons = std::make_unique<Modules::WeaponModule>(*_weaponView);
        _injector.Inject(_weapons.get());
        _weapons->Initialize();
        // Spread the crowd evenly over the arena (they spawned at its edge), outside the
        // character's reach so that the run starts with a chase.
        for (const auto& enemy : _enemies->Enemies()) {
            glm::vec3 at;
            do {
                at = {Engine::Random::Range(-side / 2, side / 2), 0.0f,
                      Engine::Random::Range(-side / 2, side / 2)};
            } while (std::hypot(at.x, at.z) < 6.0f);
            if (const Engine::Nav::NavMesh* mesh = Engine::Navigation::GetMesh())
                at = mesh->NearestPoint(at, {6.0f, 3.0f, 6.0f}).value_or(at);
            enemy->View()->SetPosition(at);
        }
        // The character fires kShotsPerSecond at the nearest zombie in its band, through its shot
        // event as its attack state does; a shot kills a small or plain zombie.
        _weapon = _player->Model.Weapon;
        _weapon->LvlConfig.Damage = 60;
        _weapon->MaxRange = 12.0f;
    }

    ~Run() {
        _weapons->Dispose();
        _enemies->Dispose();
        _player->Dispose();
    }

    void Tick() {
        Shoot();
        _realtime += kStep;
        Engine::Time::BeginFrame(kStep, _realtime);
        _timer.AdvanceFrame();
        Engine::World::Get().RunUpdate();
        Engine::TweenManager::Update(kStep, kStep);
        Engine::AnimatorComponent::UpdateAll(kStep);
        Engine::Navigation::Update(kStep);
        Engine::PhysicsSystem::Step(kStep);
        Engine::World::Get().RunLateUpdate();
        _timer.LateFrame();
        Engine::World::Get().FlushDestroyed();
    }

    // Keeps the crowd at its size: the killed are replaced at the edge by the module's clock.
    int Living() const { return static_cast<int>(_manager.Enemies.size()); }
    int Kills() const { return _manager.Model.EnemiesLvl; }
    // Mean distance of the living to the character, in the ground plane.
    float MeanDistance() const {
        const glm::vec3 c = _player->View()->Position();
        double sum = 0;
        for (const auto* enemy : _manager.Enemies) {
            const glm::vec3 at = enemy->View()->Position();
            sum += std::hypot(at.x - c.x, at.z - c.z);
        }
        return _manager.Enemies.empty() ? 0.0f : static_cast<float>(sum / _manager.Enemies.size());
    }
    std::size_t Bullets() const { return _weapons->Bullets().size(); }

private:
    static constexpr float kShotsPerSecond = 10.0f;

    void Shoot() {
        if (Engine::Time::GameTime() < _nextShot) return;
        _nextShot = Engine::Time::GameTime() + 1.0f / kShotsPerSecond;
        if (auto* target = _manager.FindNearestEnemy({_weapon->MinRange, _weapon->MaxRange}))
            _player->FireAttack(_player->WeaponView()->BulletNode(), target, _weapon);
    }

    int _zombies;
    Domain::WeaponModel* _weapon = nullptr;
    float _nextShot = 0;
    Config::GameConfig _config = Config::GameConfig::Load();
    Arena _arena;
    EngineClock _clock;
    Game::Core::Timer _timer{_clock};
    Injection::Context _context;
    Injection::Injector _injector{_context};
    GameManager _manager{_config};
    std::unique_ptr<Level::Player::PlayerController> _player;
    UI::GameView* _gameView = nullptr;
    Level::Weapon::WeaponModuleView* _weaponView = nullptr;
    std::unique_ptr<Modules::EnemyModule> _enemies;
    std::unique_ptr<Modules::WeaponModule> _weapons;
    double _realtime = 0;
};

void ResetWorld() {
    Engine::World::Get().Reset();
    Engine::Navigation::ClearMesh();
    Engine::TweenManager::Clear();
    Engine::Time::Reset();
}

struct Figures {
    Bench::Summary Tick;
    int Living = 0;
    int Kills = 0;
    std::size_t Bullets = 0;
    double AllocationsPerTick = 0;
};

Figures Measure(int zombies) {
    ResetWorld();
    Figures figures;
    {
        Run run(zombies);
        for (int i = 0; i < kWarmupTicks; ++i) run.Tick();
        std::vector<double> ticks;
        ticks.reserve(kMeasuredTicks);
        const std::size_t allocationsBefore = Testing::AllocationCount();
        for (int i = 0; i < kMeasuredTicks; ++i) {
            const auto start = Bench::ThreadCpuClock::now();
            run.Tick();
            ticks.push_back(
                std::chrono::duration<double, std::milli>(Bench::ThreadCpuClock::now() - start).count());
            figures.Bullets = std::max(figures.Bullets, run.Bullets());
        }
        figures.AllocationsPerTick =
            static_cast<double>(Testing::AllocationCount() - allocationsBefore) / kMeasuredTicks;
        figures.Tick = Bench::Summarise(ticks);
        figures.Living = run.Living();
        figures.Kills = run.Kills();
    }
    ResetWorld();
    return figures;
}

struct RenderFigures {
    Bench::Summary Frame;
    unsigned Draws = 0;
    int Living = 0;
};

// A frame of the level with `zombies` in it, drawn at `size`: the simulation's tick, the render
// and the wait for the rasteriser, in wall time.
RenderFigures MeasureRender(Engine::Renderer& renderer, glm::ivec2 size,
                            const Level::Scenes::LevelSceneData& scene, int zombies) {
    ResetWorld();
    Engine::Screen::SetSize(size.x, size.y);
    RenderFigures figures;
    {
        Run run(zombies, &scene);
        Engine::GameObject& eye = Engine::GameObject::Create("Main Camera");
        auto& camera = eye.AddComponent<Engine::Camera>();
        camera.SetFieldOfView(45.0f);
        camera.SetClipPlanes(0.5f, 120.0f);
        eye.GetTransform().SetPosition({0.0f, 21.0f, -17.0f});
        eye.GetTransform().SetEulerAngles({52.0f, 0.0f, 0.0f});
        for (int i = 0; i < 90; ++i) run.Tick();  // past the drop, into the chase
        std::vector<double> frames;
        for (int i = 0; i < 130; ++i) {
            const auto start = std::chrono::steady_clock::now();
            run.Tick();
            renderer.Render(size);
            glFinish();
            if (i >= 10)
                frames.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
        }
        figures.Frame = Bench::Summarise(frames);
        figures.Draws = renderer.LastFrameStats().DrawCalls;
        figures.Living = run.Living();
    }
    ResetWorld();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetConsoleEnabled(false);
    const auto data =
        std::filesystem::temp_directory_path() / ("bench-enemies-" + std::to_string(::getpid()));
    Engine::Storage::SetDataDirectory(data);
    setenv("LP_NUM_THREADS", "2", 0);
    const glm::ivec2 size{1280, 720};
    Engine::GlContext context(size.x, size.y);
    const Bench::PinnedCore pinned = Bench::PinToOneCore();
    Engine::Renderer renderer(context.Api());
    Engine::Services services;  // after the context: the services' GL objects go while it lives
    renderer.AddOverlayPass(
        "ui", [](const Engine::OverlayContext& o) { Engine::UI::UISystem::Get().Render(o.ScreenSize); });
    Engine::UI::UISystem::Get().InstallWorldPass(renderer);
    Game::Prefabs::RegisterPrefabFactories();
    Game::Config::PrefabCatalog::LoadAll();
    std::printf("bench_enemies, %s\n", Bench::Describe(pinned).c_str());

    if (argc > 1) {
        ResetWorld();
        {
            Run run(std::atoi(argv[1]));
            for (int i = 0; i < 600; ++i) {
                run.Tick();
                if (i % 60 == 0)
                    std::printf("t %d: mean distance %.1f, kills %d, bullets %zu\n", i / 60,
                                run.MeanDistance(), run.Kills(), run.Bullets());
            }
        }
        ResetWorld();
        return 0;
        const Figures f = Measure(std::atoi(argv[1]));
        std::printf("%s zombies: mean %.2f ms, p99 %.2f ms\n", argv[1], f.Tick.Mean, f.Tick.P99);
        return 0;
    }

    Bench::Goals goals("bench_enemies");
    std::printf(
        "\nthe whole simulation per 60 Hz tick, %.2f zombies per square metre, CPU time of one core:\n",
        kDensity);
    std::printf("%8s %10s %10s %9s %14s %8s %8s %8s %12s\n", "zombies", "mean ms", "p99 ms", "p99/mean",
                "us per zombie", "living", "kills", "bullets", "allocs/tick");
    double perZombieAt250 = 0, perZombieAt2000 = 0;
    for (int zombies : {250, 500, 1000, 2000}) {
        const Figures f = Measure(zombies);
        const double perZombie = f.Tick.Mean * 1000.0 / zombies;
        std::printf("%8d %10.2f %10.2f %9.2f %14.2f %8d %8d %8zu %12.1f\n", zombies, f.Tick.Mean, f.Tick.P99,
                    f.Tick.P99 / f.Tick.Mean, perZombie, f.Living, f.Kills, f.Bullets, f.AllocationsPerTick);
        std::fflush(stdout);
        if (zombies == 250) perZombieAt250 = perZombie;
        if (zombies == 2000) perZombieAt2000 = perZombie;
        if (zombies == 1000) {
            goals.AtMost("1,000 zombies: mean tick", f.Tick.Mean, 6.0, " ms", 2);
            goals.AtMost("1,000 zombies: p99 / mean", f.Tick.P99 / f.Tick.Mean, 1.6, "x", 2);
        }
    }
    std::printf("cost per zombie from 250 to 2,000: x%.2f (1.00 is linear growth of the whole)\n",
                perZombieAt2000 / perZombieAt250);

    const auto levels = Game::Level::Scenes::LoadLevelScenes();
    const auto& level = levels.back();
    const RenderFigures r = MeasureRender(renderer, size, level, 300);
    std::printf(
        "\n%s with 300 zombies at %dx%d on %s, LP_NUM_THREADS=%s (wall time: tick + render + finish):\n",
        level.Name.c_str(), size.x, size.y, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
        std::getenv("LP_NUM_THREADS"));
    std::printf("  frame median %.1f ms, p99 %.1f ms, %u draw calls, %d living\n", r.Frame.Median,
                r.Frame.P99, r.Draws, r.Living);
    goals.AtMost("300 zombies in " + level.Name + ": draw calls", r.Draws, 45, "", 0);
    std::filesystem::remove_all(data);
    return goals.Finish();
}
