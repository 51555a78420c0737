// bench_enemies: the zombies' whole simulation as a level runs it, headless, on one core:
// the enemy and weapon modules, every enemy's states, the character's shots (through its shot
// event, as its attack state fires), bullets, deaths with ragdolls and rings of small zombies,
// the crowd on the navigation mesh, the physics step and the animation of every unit. No
// rendering; the camera and its on-screen test are left out.
//
//   The ground is the last level's scene as shipped (its tiles, its props with their colliders,
//   its navigation mesh baked from them), laid side by side as often as a crowd needs room.
//   250, 500, 1,000 and 2,000 zombies stand at one density, the one 1,000 have on the level
//   itself (so that run is the level as it stands), spread over a square of the room they need
//   and chasing the character. The fight grows with the crowd: 10 shots a second per 250 zombies
//   at zombies within the gun's reach, each killing a small, plain or running zombie (a heavy
//   takes three), and the crowd kept at its size by spawns at the square's edge.
//   Figures: mean and 99th percentile of the CPU time of a 60 Hz tick, and the cost per zombie.
//   Goals: 1,000 zombies at most 4 ms mean; at every size p99 at most 1.5 x mean and a cost per
//   zombie within 15 % of the 250 figure. The sizes run in rounds, each round every size in turn
//   (the order turned each round), so the two sides of each ratio see the same machine.
//   Beside them, as figures with no goal: the heap allocations per tick after warm-up (every
//   library's counted), living zombies, kills, bullets in flight.
//   Then the last level with 300 zombies drawn at 1280x720 on the GL context (offscreen,
//   llvmpipe with LP_NUM_THREADS=2 unless set): draw calls (goal: at most 45) and the frame time
//   (a figure with no goal).
//
// `bench_enemies N [TICKS]` measures N zombies alone for TICKS ticks (default 1,800), for a
// profiler, and prints the same row.

#include "engine/anim/AnimatorComponent.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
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
#include "game/GameServices.h"
#include "game/config/GameConfig.h"
#include "game/config/PrefabCatalog.h"
#include "game/core/Context.h"
#include "game/core/ITimerClock.h"
#include "game/core/Injector.h"
#include "game/core/Timer.h"
#include "game/core/ui/GameView.h"
#include "game/domain/ProgressService.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/enemy/EnemyModuleView.h"
#include "game/level/enemy/EnemyView.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerView.h"
#include "game/level/scenes/LevelNavMesh.h"
#include "game/level/scenes/LevelScenes.h"
#include "game/level/weapon/WeaponModuleSetup.h"
#include "game/level/weapon/WeaponModuleView.h"
#include "game/level/weapon/WeaponView.h"
#include "game/modules/EnemyModule.h"
#include "game/modules/WeaponModule.h"
#include "game/prefabs/PrefabFactories.h"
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
using Level::Scenes::LevelSceneData;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kReferenceZombies = 1000;  // the crowd that fills the level itself
constexpr float kShotsPerSecondPer250 = 10.0f;
constexpr int kMaxSpawnsPerTick = 4;
constexpr int kRounds = 3;
constexpr int kWarmupTicks = 120;
constexpr int kMeasuredTicksPerRound = 200;

struct EngineClock : Game::Core::ITimerClock {
    float GetTime() const override { return Engine::Time::GameTime(); }
};

// The level laid out copies x copies times (an odd number, so the level itself stays in the
// middle), with spawn points on a ring at the edge of the crowd's square and pools large enough
// for the whole crowd and its dead from the start.
LevelSceneData Field(const LevelSceneData& level, int zombies, float& side) {
    const glm::vec2 ground = level.GroundSize();
    const float density = static_cast<float>(kReferenceZombies) / (ground.x * ground.y);
    side = std::sqrt(static_cast<float>(zombies) / density);
    int copies = 1;
    while (static_cast<float>(copies) * std::min(ground.x, ground.y) < side - 0.01f) copies += 2;
    LevelSceneData field = level;
    field.Tiles.clear();
    for (int cz = 0; cz < copies; ++cz)
        for (const auto& row : level.Tiles) {
            std::vector<std::string> wide;
            for (int cx = 0; cx < copies; ++cx) wide.insert(wide.end(), row.begin(), row.end());
            field.Tiles.push_back(std::move(wide));
        }
    field.Props.clear();
    const int half = copies / 2;
    for (int cz = -half; cz <= half; ++cz)
        for (int cx = -half; cx <= half; ++cx)
            for (Level::Scenes::PropPlacement prop : level.Props) {
                prop.Position +=
                    glm::vec3(static_cast<float>(cx) * ground.x, 0.0f, static_cast<float>(cz) * ground.y);
                field.Props.push_back(prop);
            }
    field.SpawnPoints.clear();
    for (int i = 0; i < 16; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 16.0f;
        field.SpawnPoints.push_back({std::cos(a) * side * 0.45f, 0.0f, std::sin(a) * side * 0.45f});
    }
    // Room in every pool for its share of the living and of the dead of the last 5 s (a kill a
    // second per 50 zombies), with some to spare for the random pick: a pool that runs out makes a
    // new copy in the middle of a tick, which is warm-up, not the steady state measured here.
    const int pools = static_cast<int>(level.Enemies.size());
    field.PoolSize = zombies * 13 / (10 * std::max(pools, 1)) + 16;
    return field;
}

// One level's run with `zombies` chasing the character over the field made for them.
class Run {
public:
    Run(const LevelSceneData& level, int zombies) : _zombies(zombies) {
        float side = 0.0f;
        const LevelSceneData field = Field(level, zombies, side);
        Engine::GameObject& root = Level::Scenes::BuildLevelScene(field, {.UseNavCache = false});
        _view = root.GetComponent<Level::LevelView>();
        _pools = root.GetComponent<Level::Enemy::EnemyModuleView>();
        // The level's crowd has room for its own pools; this one for the largest run and the
        // rings its heavies leave. The same mesh, baked again from the same geometry.
        const auto* nav = root.GetComponent<Level::Scenes::LevelNavMesh>();
        Engine::Navigation::SetMesh(Engine::Nav::NavMesh::Bake(nav->Geometry(), {.AgentRadius = 0.4f}),
                                    {.MaxAgents = 4096, .MaxAgentRadius = 0.6f});

        Config::LevelConfig lvl = _config.Levels.back();
        lvl.EnemiesOnStart = zombies;
        lvl.EnemySpawnRateMin = lvl.EnemySpawnRateMax = 1e6f;  // the bench keeps the crowd's size
        _view->SetLvlConfig(lvl);
        Engine::GameObject& gameView = Engine::GameObject::Create("GameView");
        _gameView = &gameView.AddComponent<UI::GameView>();  // no joystick: nobody touches the screen
        _context.Install(&_injector, &_timer, &_manager, &_config, _view, _gameView);

        const Config::PlayerConfig& playerConfig = _config.PlayersMap.at(_manager.Model.SelectedPlayer);
        auto& character =
            Engine::Instantiate(playerConfig.Prefab.Name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        _player = std::make_unique<Level::Player::PlayerController>(
            *character.GetComponent<Level::Player::PlayerView>(), playerConfig, _context);
        _player->Model.Health = _player->Model.HealthNominal = 1 << 30;  // it must outlive the run
        _manager.Player = _player.get();
        _weaponView = &Level::Weapon::AddWeaponModuleView(gameView, {"BulletRound", "BulletTracer"}, 48);

        _enemies = std::make_unique<Modules::EnemyModule>(*_pools);
        _injector.Inject(_enemies.get());
        _enemies->Initialize();
        _weapons = std::make_unique<Modules::WeaponModule>(*_weaponView);
        _injector.Inject(_weapons.get());
        _weapons->Initialize();
        // Spread the crowd evenly over its square (they spawned at its edge), outside the
        // character's reach so that the run starts with a chase.
        const Engine::Nav::NavMesh* mesh = Engine::Navigation::GetMesh();
        for (const auto& enemy : _enemies->Enemies()) {
            glm::vec3 at;
            do {
                at = {Engine::Random::Range(-side / 2, side / 2), 0.0f,
                      Engine::Random::Range(-side / 2, side / 2)};
            } while (std::hypot(at.x, at.z) < 6.0f);
            if (mesh) at = mesh->NearestPoint(at, {6.0f, 3.0f, 6.0f}).value_or(at);
            enemy->View()->SetPosition(at);
        }
        _weapon = _player->Model.Weapon;
        _weapon->LvlConfig.Damage = 100;
        _weapon->MaxRange = 12.0f;
    }

    ~Run() {
        _weapons->Dispose();
        _enemies->Dispose();
        _player->Dispose();
    }

    // The tick's CPU time by part, in milliseconds, added up over the ticks run.
    enum Part { kGame, kAnimation, kNavigation, kPhysics, kParts };
    double Spent[kParts] = {};

    void Tick() {
        using Cpu = Bench::ThreadCpuClock;
        auto since = [](Cpu::time_point& mark) {
            const Cpu::time_point now = Cpu::now();
            const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
            mark = now;
            return ms;
        };
        Cpu::time_point mark = Cpu::now();
        KeepCrowd();
        Shoot();
        _realtime += kStep;
        Engine::Time::BeginFrame(kStep, _realtime);
        _timer.AdvanceFrame();
        Engine::World::Get().RunUpdate();
        Engine::World::Get().RunRoutines();
        Engine::TweenManager::Update(kStep, kStep);
        Spent[kGame] += since(mark);
        Engine::AnimatorComponent::UpdateAll(kStep);
        Spent[kAnimation] += since(mark);
        Engine::Navigation::Update(kStep);
        Spent[kNavigation] += since(mark);
        Engine::PhysicsSystem::Step(kStep);
        Spent[kPhysics] += since(mark);
        Engine::World::Get().RunLateUpdate();
        _timer.LateFrame();
        Engine::World::Get().FlushDestroyed();
        Spent[kGame] += since(mark);
    }

    int Living() const { return static_cast<int>(_manager.Enemies.size()); }
    int Kills() const { return _manager.Model.EnemiesLvl; }
    std::size_t Bullets() const { return _weapons->Bullets().size(); }

private:
    void KeepCrowd() {
        for (int i = 0; i < kMaxSpawnsPerTick && Living() < _zombies; ++i) _enemies->CreateRandomEnemy();
    }

    // The shots due this tick, each at a living zombie in the gun's reach (looked for from a
    // random place in the list, so the shots spread over the front of the crowd).
    void Shoot() {
        _shotsDue += kShotsPerSecondPer250 * static_cast<float>(_zombies) / 250.0f * kStep;
        const glm::vec3 c = _player->View()->Position();
        for (; _shotsDue >= 1.0f; _shotsDue -= 1.0f) {
            const std::size_t count = _manager.Enemies.size();
            if (count == 0) continue;
            const auto from = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(count) - 1));
            for (std::size_t k = 0; k < count; ++k) {
                Level::Enemy::EnemyController* enemy = _manager.Enemies[(from + k) % count];
                const glm::vec3 at = enemy->View()->Position();
                const float d = std::hypot(at.x - c.x, at.z - c.z);
                if (d < _weapon->MinRange || d > _weapon->MaxRange) continue;
                _player->FireAttack(_player->WeaponView()->BulletNode(), enemy, _weapon);
                break;
            }
        }
    }

    int _zombies;
    float _shotsDue = 0.0f;
    Domain::WeaponModel* _weapon = nullptr;
    Config::GameConfig _config = Config::GameConfig::Load();
    Level::LevelView* _view = nullptr;
    Level::Enemy::EnemyModuleView* _pools = nullptr;
    EngineClock _clock;
    Game::Core::Timer _timer{_clock};
    Injection::Context _context;
    Injection::Injector _injector{_context};
    Domain::ProgressService _progress{_config, Engine::Storage::Default()};
    GameManager _manager{_progress};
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

// Every measured tick of one crowd size, over all its rounds.
struct Figures {
    std::vector<double> Ticks;
    double Living = 0;  // sums over measured ticks
    double Bullets = 0;
    double Spent[Run::kParts] = {};
    int Kills = 0;
    std::size_t Allocations = 0;
};

void MeasureRound(const LevelSceneData& level, int zombies, int ticks, Figures& figures) {
    ResetWorld();
    {
        Run run(level, zombies);
        for (int i = 0; i < kWarmupTicks; ++i) run.Tick();
        for (double& spent : run.Spent) spent = 0.0;
        const int killsBefore = run.Kills();
        const std::size_t allocationsBefore = Testing::AllocationCount();
        for (int i = 0; i < ticks; ++i) {
            const auto start = Bench::ThreadCpuClock::now();
            run.Tick();
            figures.Ticks.push_back(
                std::chrono::duration<double, std::milli>(Bench::ThreadCpuClock::now() - start).count());
            figures.Living += run.Living();
            figures.Bullets += static_cast<double>(run.Bullets());
        }
        figures.Allocations += Testing::AllocationCount() - allocationsBefore;
        figures.Kills += run.Kills() - killsBefore;
        for (int p = 0; p < Run::kParts; ++p) figures.Spent[p] += run.Spent[p];
    }
    ResetWorld();
}

struct Row {
    Bench::Summary Tick;
    double PerZombie = 0;  // microseconds
};

Row PrintRow(int zombies, const Figures& f) {
    const Bench::Summary s = Bench::Summarise(f.Ticks);
    const double ticks = static_cast<double>(f.Ticks.size());
    const double seconds = ticks * kStep;
    Row row{s, s.Mean * 1000.0 / zombies};
    std::printf("%8d %9.2f %9.2f %9.2f %10.2f %8.0f %8.1f %8.1f %11.1f   %5.2f %5.2f %5.2f %5.2f\n", zombies,
                s.Mean, s.P99, s.P99 / s.Mean, row.PerZombie, f.Living / ticks, f.Kills / seconds,
                f.Bullets / ticks, static_cast<double>(f.Allocations) / ticks, f.Spent[Run::kGame] / ticks,
                f.Spent[Run::kAnimation] / ticks, f.Spent[Run::kNavigation] / ticks,
                f.Spent[Run::kPhysics] / ticks);
    std::fflush(stdout);
    return row;
}

void PrintHeader() {
    std::printf("%8s %9s %9s %9s %10s %8s %8s %8s %11s   %-23s\n", "zombies", "mean ms", "p99 ms", "p99/mean",
                "us/zombie", "living", "kills/s", "bullets", "allocs/tick", "ms: game  anim   nav  phys");
}

struct RenderFigures {
    Bench::Summary Frame;
    unsigned Draws = 0;
    int Living = 0;
};

// A frame of the level with `zombies` in it, drawn at `size`: the simulation's tick, the render
// and the wait for the rasteriser, in wall time.
RenderFigures MeasureRender(Engine::Renderer& renderer, glm::ivec2 size, const LevelSceneData& level,
                            int zombies) {
    ResetWorld();
    Engine::Screen::SetSize(size.x, size.y);
    RenderFigures figures;
    {
        Run run(level, zombies);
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
    Game::GameServices game;    // let go after the engine's services, as the launch code does
    Engine::Services services;  // after the context: the services' GL objects go while it lives
    renderer.AddOverlayPass(
        "ui", [](const Engine::OverlayContext& o) { Engine::UI::UISystem::Get().Render(o.ScreenSize); });
    Engine::UI::UISystem::Get().InstallWorldPass(renderer);
    Game::Prefabs::RegisterPrefabFactories();
    Game::Config::PrefabCatalog::LoadAll();
    std::printf("bench_enemies, %s\n", Bench::Describe(pinned).c_str());
    const auto levels = Game::Level::Scenes::LoadLevelScenes();
    const LevelSceneData& level = levels.back();

    std::printf(
        "\nthe whole simulation per 60 Hz tick on %s laid out as the crowd needs, %d zombies on the level's "
        "own ground, CPU time of one core:\n",
        level.Name.c_str(), kReferenceZombies);
    if (argc > 1) {
        const int zombies = std::atoi(argv[1]);
        const int ticks = argc > 2 ? std::atoi(argv[2]) : 1800;
        if (zombies <= 0 || ticks <= 0) {
            std::fprintf(stderr, "usage: bench_enemies [ZOMBIES [TICKS]]\n");
            return 2;
        }
        Figures f;
        MeasureRound(level, zombies, ticks, f);
        PrintHeader();
        PrintRow(zombies, f);
        std::filesystem::remove_all(data);
        return 0;
    }

    const int sizes[] = {250, 500, 1000, 2000};
    constexpr int kSizes = 4;
    Figures figures[kSizes];
    for (int round = 0; round < kRounds; ++round)
        for (int k = 0; k < kSizes; ++k) {
            const int at = (k + round) % kSizes;  // each round starts one size later
            MeasureRound(level, sizes[at], kMeasuredTicksPerRound, figures[at]);
        }
    std::printf(
        "(%d rounds of %d ticks each after %d of warm-up; living, kills, bullets in flight, allocations and "
        "the "
        "split of the tick: figures, no goal)\n",
        kRounds, kMeasuredTicksPerRound, kWarmupTicks);
    PrintHeader();
    Row rows[kSizes];
    for (int k = 0; k < kSizes; ++k) rows[k] = PrintRow(sizes[k], figures[k]);

    Bench::Goals goals("bench_enemies");
    goals.AtMost("1,000 zombies: mean tick", rows[2].Tick.Mean, 4.0, " ms", 2);
    for (int k = 0; k < kSizes; ++k)
        goals.AtMost(std::to_string(sizes[k]) + " zombies: p99 / mean", rows[k].Tick.P99 / rows[k].Tick.Mean,
                     1.5, "x", 2);
    for (int k = 1; k < kSizes; ++k)
        goals.Within("cost per zombie, " + std::to_string(sizes[k]) + " vs 250",
                     rows[k].PerZombie / rows[0].PerZombie, 1.0, 0.15, "x", 2);

    const RenderFigures r = MeasureRender(renderer, size, level, 300);
    std::printf(
        "\n%s with 300 zombies at %dx%d on %s, LP_NUM_THREADS=%s (wall time: tick + render + finish):\n",
        level.Name.c_str(), size.x, size.y, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
        std::getenv("LP_NUM_THREADS"));
    std::printf("  frame median %.1f ms, p99 %.1f ms (figures, no goal), %u draw calls, %d living\n",
                r.Frame.Median, r.Frame.P99, r.Draws, r.Living);
    goals.AtMost("300 zombies in " + level.Name + ": draw calls", r.Draws, 45, "", 0);
    std::filesystem::remove_all(data);
    return goals.Finish();
}
