#pragma once
// The level module that fills a level with enemies: the level's opening enemies, then one at a
// random spawn point after every random interval of the level's spawn-rate range; a ring of
// sub-enemies around the character when an enemy of such a kind dies; bodies back to their
// pools 5 seconds after death; every living enemy frozen when the level ends.
//
//   EnemyModule& enemies = playState.AddModule<EnemyModule, EnemyModuleView>(levelView);
//   // each TICK: spawns when the interval is over; each death: sub-enemies; each removal: pool
//
// Two lists side by side: the module's own (alive and dying, until the body is removed) and
// GameManager::Enemies (alive only: the character's targets). Controllers are owned here; one
// whose body was removed is set aside on the module's next tick, since its die state is still
// returning from the call that asked for the removal, and started again for a later enemy, so
// that a spawn allocates nothing once as many controllers exist as enemies live and die at once.

#include "game/config/GameConfig.h"
#include "game/core/Inject.h"
#include "game/core/Timer.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/enemy/EnemyModuleView.h"
#include "game/level/enemy/EnemyType.h"
#include "game/level/modules/Module.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace Game {
class GameManager;
}
namespace Game::Config {
class GameConfig;
}
namespace Game::Core {
class Timer;
}
namespace Game::Level {
class LevelView;
}
namespace Game::Level::Enemy {
class EnemyController;
class EnemyView;
}  // namespace Game::Level::Enemy
namespace Injection {
class Context;
}

namespace Game::Modules {

class EnemyModule : public Level::Module<Level::Enemy::EnemyModuleView> {
public:
    static constexpr float _radiusSubEnemy = 5.0f;
    static constexpr float _heightSubEnemy = 5.0f;
    // Ragdolls left awake at once; the oldest beyond it are put to sleep, so a long level with
    // bodies everywhere costs no more physics than a short one.
    static constexpr std::size_t kMaxAwakeRagdolls = 20;
    // The character counts as walking (for the spawns ahead of it) above this ground speed.
    static constexpr float kWalkingSpeed = 1.5f;
    // How much of each frame's measured velocity goes into the kept one (a short average).
    static constexpr float kVelocitySmoothing = 0.2f;

    explicit EnemyModule(Level::Enemy::EnemyModuleView& view);
    ~EnemyModule() override;

    void Initialize() override;
    void Dispose() override;

    // Every enemy created and not yet removed, dying ones included, in creation order.
    const std::vector<std::unique_ptr<Level::Enemy::EnemyController>>& Enemies() const { return _enemies; }
    bool IsSpawning() const { return _spawning; }
    // Controllers set aside for the next spawns; a spawn makes a new one only when there is none.
    std::size_t SpareControllers() const { return _spare.size(); }

    // One regular enemy of a random variety at a random spawn point (what the spawn clock does
    // when its interval is over).
    void CreateRandomEnemy();

protected:
    Injection::Inject<Core::Timer> _timer = nullptr;
    Injection::Inject<GameManager> _gameManager = nullptr;
    Injection::Inject<Injection::Context> _context = nullptr;
    Injection::Inject<Config::GameConfig> _config = nullptr;
    Injection::Inject<Level::LevelView> _level = nullptr;
    INJECTION_POINTS(Injection::Injectable, &EnemyModule::_timer, &EnemyModule::_gameManager,
                     &EnemyModule::_context, &EnemyModule::_config, &EnemyModule::_level)

private:
    void EnemiesOnStart();
    // A timed spawn: at a spawn point, or by the level's share ahead of a walking character.
    void CreateTimedEnemy();
    // One regular enemy of a random variety at `at`, or at a random spawn point.
    void CreateEnemy(std::optional<glm::vec3> at, bool dropFromAbove);
    // The factor on the drawn spawn delay at `now` (LevelConfig::EnemySpawnRateEnd).
    float SpawnDelayFactor(float now) const;
    // The level's last-seconds surge, once.
    void SurgeWhenDue(float now);
    // The character's ground velocity, averaged over a few frames.
    void TrackCharacter();
    void OnCreateEnemy(Level::Enemy::EnemyView& view, Level::Enemy::EnemyType type, int index,
                       const glm::vec3& position);
    void OnTick();
    void OnEnemyDied(Level::Enemy::EnemyController* enemy);
    void OnEnemyRemove(Level::Enemy::EnemyController* enemy);
    void OnGameOver(bool obj);
    void SpawnSubEnemies(const Level::Enemy::EnemyController& enemy);
    void FreeRemoved();
    void CapAwakeRagdolls();

    std::vector<std::unique_ptr<Level::Enemy::EnemyController>> _enemies;
    // Removed controllers, set aside on the next tick (see the header's note).
    std::vector<std::unique_ptr<Level::Enemy::EnemyController>> _removed;
    // Controllers set aside, started again for the next enemies (EnemyController::Restart).
    std::vector<std::unique_ptr<Level::Enemy::EnemyController>> _spare;
    // The dead in order of death, for the cap on awake ragdolls (at most kMaxAwakeRagdolls, so a
    // vector whose room is kept, not a deque that takes and frees blocks as it moves along).
    std::vector<Level::Enemy::EnemyController::Ref> _ragdolls;
    float _enemySpawnTime = 0;
    bool _spawning = false;
    float _levelStart = 0;
    bool _surgeDone = false;
    bool _characterSeen = false;
    glm::vec3 _characterAt{0.0f};
    glm::vec2 _characterVelocity{0.0f};
};

}  // namespace Game::Modules
