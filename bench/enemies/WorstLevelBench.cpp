// bench_worst_level: the worst real level as it plays, headless and with nothing drawn, on one
// core. The last level (build index 6) is loaded by the scene manager from its shipped scene
// data, with its shipped level config, and the enemy and weapon modules run as the play state
// starts them, beside an immortal character holding the minigun. Over the level's own spawn
// clock the bench keeps:
//
//   - 150 living zombies: one more through the enemy module's spawn whenever fewer live;
//   - about 40 bullets in flight: shots (through the character's shot event, as its attack
//     state fires) at a random living zombie while fewer fly, at most kMaxShotsPerTick a tick;
//     their hits deal no damage (blood and the health bar's redraw still come), so that
//   - kills come at a steady 4 a second, a random living zombie killed as a hit kills it: 20
//     bodies in their 5 seconds of ragdoll at any time, the most the level keeps awake. (Kills
//     by the bullets themselves swing with the crowd's mix: the heavies' 300 health soak them.)
//
// Prints the mean and p99 of the CPU time of a 60 Hz tick (goals: mean <= 1 ms; p99 <= 8.3 ms,
// half of the frame) and the heap allocations of a spawn and of a shot after warm-up, counted
// only while the spawn call or the shot call runs (goal: 0 each, in every library); beside them,
// as figures with no goal, the allocations over whole ticks, the crowd, the bullets and the
// ragdolls awake.

#include "engine/anim/AnimatorComponent.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Tween.h"
#include "game/GameServices.h"
#include "game/config/GameConfig.h"
#include "game/config/PrefabCatalog.h"
#include "game/core/Context.h"
#include "game/core/ITimerClock.h"
#include "game/core/Injector.h"
#include "game/core/Timer.h"
#include "game/core/ui/GameView.h"
#include "game/domain/ProgressService.h"
#include "game/domain/WeaponModel.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"
#include "game/level/bullet/BulletController.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/enemy/EnemyModuleView.h"
#include "game/level/enemy/EnemyView.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerView.h"
#include "game/level/scenes/LevelScenes.h"
#include "game/level/unit/UnitPhysicsView.h"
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

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace Game;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kLevelScene = 6;
constexpr std::size_t kLiving = 150;
constexpr std::size_t kBulletsInFlight = 40;
constexpr int kMaxShotsPerTick = 6;
constexpr int kMinigun = 5;         // its place in GameConfig's weapons
constexpr int kTicksPerKill = 15;   // 4 kills a second
constexpr int kWarmupTicks = 1800;  // 30 s: the pools near their peak, the ragdoll cap reached
constexpr int kMeasuredTicks = 1800;

struct EngineClock : Game::Core::ITimerClock {
    float GetTime() const override { return Engine::Time::GameTime(); }
};

// Heap allocations made while `call` runs.
template <class Call>
std::size_t AllocationsOf(Call&& call) {
    const std::size_t before = Testing::AllocationCount();
    call();
    return Testing::AllocationCount() - before;
}

// The level as a level's run loads it: through the scene manager, additively, the level view
// given its config from GameConfig.
Level::LevelView& LoadLevel(const Config::LevelConfig& config) {
    Engine::SceneManager::LoadScene(kLevelScene, Engine::LoadSceneMode::Additive);
    Engine::World::Get().RunRoutines();  // where scene loads complete
    Engine::Scene* scene = Engine::SceneManager::GetSceneByBuildIndex(kLevelScene);
    if (!scene) throw std::runtime_error("bench_worst_level: level scene 6 did not load");
    for (Engine::GameObject* root : scene->GetRootGameObjects()) {
        if (auto* view = root->GetComponent<Level::LevelView>()) {
            view->SetLvlConfig(config);
            return *view;
        }
    }
    throw std::runtime_error("bench_worst_level: level scene 6 has no LevelView");
}

// The calls of a spawn or a shot. A call that hands out a body for the first time (a pool's
// new copy, or an idle one never used yet) or makes a new controller (more enemies alive and
// dying than ever before) is warm-up whenever it comes, and counted apart.
struct Counts {
    std::size_t Calls = 0;
    std::size_t Allocations = 0;
    std::size_t FirstUses = 0;
    std::size_t FirstUseAllocations = 0;
    double PerCall() const { return Calls ? static_cast<double>(Allocations) / Calls : 0.0; }
    double PerFirstUse() const {
        return FirstUses ? static_cast<double>(FirstUseAllocations) / FirstUses : 0.0;
    }
    void Add(std::size_t allocations, bool firstUse) {
        if (firstUse) {
            ++FirstUses;
            FirstUseAllocations += allocations;
        } else {
            ++Calls;
            Allocations += allocations;
        }
    }
};

class Run {
public:
    Run()
        : _levelConfig(_config.Levels.back()),
          _level(LoadLevel(_levelConfig)),
          _pools(*_level.GetComponent<Level::Enemy::EnemyModuleView>()) {
        Engine::GameObject& gameView = Engine::GameObject::Create("GameView");
        _gameView = &gameView.AddComponent<UI::GameView>();  // no joystick: nobody touches the screen
        _context.Install(&_injector, &_timer, &_manager, &_config, &_level, _gameView);

        const Config::PlayerConfig& playerConfig = _config.PlayersMap.at(_manager.Model.SelectedPlayer);
        auto& character =
            Engine::Instantiate(playerConfig.Prefab.Name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        _player = std::make_unique<Level::Player::PlayerController>(
            *character.GetComponent<Level::Player::PlayerView>(), playerConfig, _context);
        _player->Model.Health = _player->Model.HealthNominal = 1 << 30;  // it must outlive the run
        _manager.Player = _player.get();
        _weapon = std::make_unique<Domain::WeaponModel>(_config.WeaponsMap.at(kMinigun), _manager.Model);
        _weapon->LvlConfig.Damage = 0;  // the bench kills (see the header)
        _weaponView = &Level::Weapon::AddWeaponModuleView(gameView, {"BulletRound", "BulletTracer"}, 24);

        _enemies = std::make_unique<Modules::EnemyModule>(_pools);
        _injector.Inject(_enemies.get());
        _enemies->Initialize();
        _weapons = std::make_unique<Modules::WeaponModule>(*_weaponView);
        _injector.Inject(_weapons.get());
        _weapons->Initialize();
    }

    ~Run() {
        _weapons->Dispose();
        _enemies->Dispose();
        _player->Dispose();
    }

    // One 60 Hz frame of the level, with the bench's spawns and shots before it.
    void Tick() {
        KeepCrowd();
        Shoot();
        Kill();
        _realtime += kStep;
        Engine::Time::BeginFrame(kStep, _realtime);
        _timer.AdvanceFrame();
        Engine::World::Get().RunUpdate();
        Engine::World::Get().RunRoutines();
        Engine::TweenManager::Update(kStep, kStep);
        Engine::AnimatorComponent::UpdateAll(kStep);
        Engine::Navigation::Update(kStep);
        Engine::PhysicsSystem::Step(kStep);
        Engine::World::Get().RunLateUpdate();
        _timer.LateFrame();
        Engine::World::Get().FlushDestroyed();
    }

    void ResetCounts() { _spawns = _shots = {}; }
    const Counts& Spawns() const { return _spawns; }
    const Counts& Shots() const { return _shots; }
    std::size_t Living() const { return _manager.Enemies.size(); }
    std::size_t Bullets() const { return _weapons->Bullets().size(); }
    int Kills() const { return _manager.Model.EnemiesLvl; }
    // Dead bodies whose ragdoll still moves (not put to sleep by the cap, nor come to rest).
    std::size_t AwakeRagdolls() const {
        std::size_t awake = 0;
        for (const auto& enemy : _enemies->Enemies()) {
            Level::Enemy::EnemyView* view = enemy->View();
            if (enemy->Model.Health > 0 || !view || !view->PhysicsView()) continue;
            for (Engine::Rigidbody* body : view->PhysicsView()->RigidBodies()) {
                if (body && !body->IsSleeping()) {
                    ++awake;
                    break;
                }
            }
        }
        return awake;
    }

private:
    void KeepCrowd() {
        if (Living() >= kLiving) return;
        const bool newController = _enemies->SpareControllers() == 0;
        const std::size_t allocations = AllocationsOf([this] { _enemies->CreateRandomEnemy(); });
        const bool firstUse = FirstUse(_enemies->Enemies().back()->View());
        _spawns.Add(allocations, firstUse || newController);
    }

    // Whether `body` is handed out for the first time (noted after the counted call).
    bool FirstUse(const void* body) { return _used.insert(body).second; }

    void Kill() {
        if (++_ticks % kTicksPerKill != 0 || Living() == 0) return;
        std::uniform_int_distribution<std::size_t> pick(0, Living() - 1);
        Level::Enemy::EnemyController* enemy = _manager.Enemies[pick(_random)];
        enemy->Damage(enemy->Model.Health);
    }

    void Shoot() {
        Engine::Transform* muzzle = _player->WeaponView()->BulletNode();
        for (int i = 0; i < kMaxShotsPerTick && Bullets() < kBulletsInFlight && Living() > 0; ++i) {
            std::uniform_int_distribution<std::size_t> pick(0, Living() - 1);
            Level::Enemy::EnemyController* target = _manager.Enemies[pick(_random)];
            const std::size_t allocations =
                AllocationsOf([&] { _player->FireAttack(muzzle, target, _weapon.get()); });
            _shots.Add(allocations, FirstUse(_weapons->Bullets().back()->View()));
        }
    }

    Config::GameConfig _config = Config::GameConfig::Load();
    Config::LevelConfig _levelConfig;
    Level::LevelView& _level;
    Level::Enemy::EnemyModuleView& _pools;
    EngineClock _clock;
    Game::Core::Timer _timer{_clock};
    Injection::Context _context;
    Injection::Injector _injector{_context};
    Domain::ProgressService _progress{_config, Engine::Storage::Default()};
    GameManager _manager{_progress};
    std::unique_ptr<Level::Player::PlayerController> _player;
    std::unique_ptr<Domain::WeaponModel> _weapon;
    UI::GameView* _gameView = nullptr;
    Level::Weapon::WeaponModuleView* _weaponView = nullptr;
    std::unique_ptr<Modules::EnemyModule> _enemies;
    std::unique_ptr<Modules::WeaponModule> _weapons;
    std::minstd_rand _random{6};
    Counts _spawns, _shots;
    std::unordered_set<const void*> _used;
    int _ticks = 0;
    double _realtime = 0;
};

struct Figures {
    Bench::Summary Tick;
    Counts Spawns, Shots;
    double AllocationsPerTick = 0;
    double Living = 0, Bullets = 0, AwakeRagdolls = 0;
    int Kills = 0;
};

Figures Measure() {
    Figures f;
    Engine::Random::Seed(1);  // the same run every time, as a headless run with --seed 1
    Run run;
    for (int i = 0; i < kWarmupTicks; ++i) run.Tick();
    run.ResetCounts();
    const int killsBefore = run.Kills();
    std::vector<double> ticks;
    ticks.reserve(kMeasuredTicks);
    const std::size_t allocationsBefore = Testing::AllocationCount();
    for (int i = 0; i < kMeasuredTicks; ++i) {
        const auto start = Bench::ThreadCpuClock::now();
        run.Tick();
        ticks.push_back(
            std::chrono::duration<double, std::milli>(Bench::ThreadCpuClock::now() - start).count());
        // Read between ticks, outside the timed span; counting walks no container that allocates.
        f.Living += static_cast<double>(run.Living());
        f.Bullets += static_cast<double>(run.Bullets());
        f.AwakeRagdolls += static_cast<double>(run.AwakeRagdolls());
    }
    f.AllocationsPerTick =
        static_cast<double>(Testing::AllocationCount() - allocationsBefore) / kMeasuredTicks;
    f.Tick = Bench::Summarise(ticks);
    f.Spawns = run.Spawns();
    f.Shots = run.Shots();
    f.Living /= kMeasuredTicks;
    f.Bullets /= kMeasuredTicks;
    f.AwakeRagdolls /= kMeasuredTicks;
    f.Kills = run.Kills() - killsBefore;
    return f;
}

}  // namespace

int main() {
    Engine::Log::SetConsoleEnabled(false);
    const auto data =
        std::filesystem::temp_directory_path() / ("bench-worst-level-" + std::to_string(::getpid()));
    Engine::Storage::SetDataDirectory(data);
    const Bench::PinnedCore pinned = Bench::PinToOneCore();
    Game::GameServices game;  // let go after the engine's services, as the launch code does
    Engine::Services services;
    Game::Prefabs::RegisterPrefabFactories();
    Game::Config::PrefabCatalog::LoadAll();
    Game::Level::Scenes::RegisterLevelScenes();
    std::printf("bench_worst_level, %s\n", Bench::Describe(pinned).c_str());

    const Figures f = Measure();
    const double seconds = kMeasuredTicks * kStep;
    std::printf(
        "\nlevel %d headless, %d ticks of 60 Hz after %d of warm-up: on average %.1f living, %.1f bullets in "
        "flight, %.1f ragdolls awake; %d kills (%.1f a second) (figures, no goal)\n",
        kLevelScene, kMeasuredTicks, kWarmupTicks, f.Living, f.Bullets, f.AwakeRagdolls, f.Kills,
        f.Kills / seconds);
    std::printf(
        "  tick CPU time: mean %.2f ms (goal <= 1), median %.2f ms (figure, no goal), p99 %.2f ms (goal <= "
        "8.3), "
        "max %.2f ms (figure, no goal)\n",
        f.Tick.Mean, f.Tick.Median, f.Tick.P99, f.Tick.Max);
    std::printf(
        "  allocations: %.2f per spawn (%zu spawns), %.2f per shot (%zu shots), %.1f per tick (whole tick: "
        "figure, "
        "no goal)\n",
        f.Spawns.PerCall(), f.Spawns.Calls, f.Shots.PerCall(), f.Shots.Calls, f.AllocationsPerTick);
    std::printf(
        "  warm-up within the measure: %zu spawns (%.1f allocations each) and %zu shots (%.1f each) took "
        "a body for its first use or made a new controller (figures, no goal)\n",
        f.Spawns.FirstUses, f.Spawns.PerFirstUse(), f.Shots.FirstUses, f.Shots.PerFirstUse());

    Bench::Goals goals("bench_worst_level");
    goals.AtMost("level 6: mean tick", f.Tick.Mean, 1.0, " ms");
    goals.AtMost("level 6: p99 tick", f.Tick.P99, 8.3, " ms");
    goals.AtMost("level 6: allocations per spawn", f.Spawns.PerCall(), 0.0, "");
    goals.AtMost("level 6: allocations per shot", f.Shots.PerCall(), 0.0, "");
    if (f.Spawns.Calls == 0)
        goals.NotMeasured("level 6: spawns", "at least one", "the crowd never fell short");
    if (f.Shots.Calls == 0) goals.NotMeasured("level 6: shots", "at least one", "no bullet was fired");
    std::filesystem::remove_all(data);
    return goals.Finish();
}
