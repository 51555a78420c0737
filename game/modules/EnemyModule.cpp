/*
 * Runs one level's enemies on the timer's tick: each tick recycles removed controllers, samples
 * the character's ground velocity, fires the surge when due, and makes a timed spawn once the
 * drawn delay has passed. Regular spawns and sub-enemies meet in OnCreateEnemy, which takes a
 * spare controller or makes one and subscribes to its death and removal events. Death takes the
 * enemy off the GameManager's target list and may ring the character with sub-enemies; removal
 * later returns the view to its pool and retires the controller. Initialize must run before ticks,
 * since it sets the level's start time, and Dispose ends the cycle.
 */
#include "game/modules/EnemyModule.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/ComponentPoolFactory.h"
#include "game/core/Delegate.h"
#include "game/core/Log.h"
#include "game/core/MathUtil.h"
#include "game/core/Timer.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/enemy/EnemyView.h"
#include "game/level/enemy/enemystates/EnemyIdleState.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerView.h"
#include "game/level/unit/UnitPhysicsView.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace Game::Modules {

using Level::Enemy::EnemyController;
using Level::Enemy::EnemyType;
using Level::Enemy::EnemyView;

namespace {

// How far around a wanted position the mesh is searched for the nearest point on it.
constexpr glm::vec3 kMeshSearchExtents{8.0f, 4.0f, 8.0f};

// The nearest point of the navigation mesh, so that an agent never starts off it unable to move;
// the position itself when there is no mesh or no point of it near.
glm::vec3 OntoNavMesh(const glm::vec3& position) {
    const Engine::Nav::NavMesh* mesh = Engine::Navigation::GetMesh();
    if (!mesh) return position;
    return mesh->NearestPoint(position, kMeshSearchExtents).value_or(position);
}

// Throws both for a type missing from the map and for an empty list, so callers can draw an index
// up to size() - 1 and use it unchecked.
const Level::Enemy::EnemyModuleView::Pools& PoolsOf(const Level::Enemy::EnemyModuleView& view,
                                                    EnemyType type) {
    const auto found = view.EnemiesMap.find(type);
    if (found == view.EnemiesMap.end() || found->second.empty()) {
        throw std::runtime_error(std::string("EnemyModule: the level's EnemyModuleView has no ") +
                                 (type == EnemyType::Enemy ? "Enemies" : "SubEnemies") + " pool");
    }
    return found->second;
}

}  // namespace

EnemyModule::EnemyModule(Level::Enemy::EnemyModuleView& view) : Module(view) {}

EnemyModule::~EnemyModule() = default;

// The opening enemies are created before the tick is subscribed, so they don't depend on the spawn
// clock. Clearing _characterSeen makes the first sample store a position only.
void EnemyModule::Initialize() {
    _levelStart = Engine::Time::GameTime();
    _surgeDone = false;
    _characterSeen = false;
    _characterVelocity = glm::vec2(0.0f);
    EnemiesOnStart();
    _gameManager->ON_GAME_OVER += Core::MakeDelegate<&EnemyModule::OnGameOver>(this);
    _timer->TICK().Add(Core::MakeDelegate<&EnemyModule::OnTick>(this));
    _spawning = true;
}

void EnemyModule::EnemiesOnStart() {
    for (int i = 0; i < _level->EnemiesOnStart(); ++i) CreateRandomEnemy();
}

void EnemyModule::OnTick() {
    // Comes first so that controllers retired since the last tick are already spare for this
    // tick's spawns.
    FreeRemoved();
    TrackCharacter();
    const float now = Engine::Time::GameTime();
    SurgeWhenDue(now);
    if (now <= _enemySpawnTime) return;
    // The next delay counts from now, not from the moment the last one ran out, so a long frame
    // yields one timed spawn instead of a burst to catch up.
    _enemySpawnTime =
        now + Utilities::MathUtil::Random(_level->EnemySpawnRateMin(), _level->EnemySpawnRateMax()) *
                  SpawnDelayFactor(now);
    CreateTimedEnemy();
}

// Moves linearly from 1 at the level's start to EnemySpawnRateEnd at its Duration, then holds
// there. With an end of 0.5 and a 60-second level, 30 seconds in gives 1 + (0.5 - 1) * 0.5 = 0.75,
// so a drawn delay of 2 seconds becomes 1.5. A duration of zero or less gives 1 and is never
// divided by.
float EnemyModule::SpawnDelayFactor(float now) const {
    const Config::LevelConfig& level = _level->LvlConfig();
    if (level.EnemySpawnRateEnd == 1.0f || !(level.Duration > 0)) return 1.0f;
    const float progress = std::clamp((now - _levelStart) / level.Duration, 0.0f, 1.0f);
    return 1.0f + (level.EnemySpawnRateEnd - 1.0f) * progress;
}

void EnemyModule::SurgeWhenDue(float now) {
    const Config::LevelConfig& level = _level->LvlConfig();
    if (_surgeDone || level.SurgeEnemies <= 0) return;
    // With a Duration of 60 and SurgeSeconds of 10, the surge comes on the first tick at 50
    // seconds or later.
    if (now - _levelStart < level.Duration - level.SurgeSeconds) return;
    _surgeDone = true;
    for (int i = 0; i < level.SurgeEnemies; ++i) CreateRandomEnemy();
}

void EnemyModule::TrackCharacter() {
    const Level::Player::PlayerView* character =
        _gameManager->Player ? _gameManager->Player->View() : nullptr;
    // With no character the last position and velocity are kept as they were.
    if (!character) return;
    const glm::vec3 at = character->Position();
    const float dt = Engine::Time::DeltaTime();
    // The first sighting has no earlier position to measure from, and a zero frame time would
    // divide by zero.
    if (_characterSeen && dt > 0) {
        const glm::vec2 step = glm::vec2(at.x - _characterAt.x, at.z - _characterAt.z) / dt;
        // Moves a fifth of the way to the measured velocity each time: from rest, a steady 5 gives
        // 1, then 1.8, then 2.44. One jerky frame thus barely turns the direction used for spawns
        // ahead.
        _characterVelocity += (step - _characterVelocity) * kVelocitySmoothing;
    }
    _characterAt = at;
    _characterSeen = true;
}

void EnemyModule::CreateTimedEnemy() {
    const Config::LevelConfig& level = _level->LvlConfig();
    const float speed = glm::length(_characterVelocity);
    // The speed test also keeps the division by speed below from meeting zero.
    if (level.SpawnAheadShare <= 0 || !_characterSeen || speed < kWalkingSpeed) {
        CreateRandomEnemy();
        return;
    }
    // A share of 0.25 sends about one timed spawn in four ahead of the character.
    if (Utilities::MathUtil::Random(0.0f, 1.0f) >= level.SpawnAheadShare) {
        CreateRandomEnemy();
        return;
    }
    // Where the character is going: it meets this one in its way.
    const glm::vec2 way = _characterVelocity / speed * level.SpawnAheadDistance;
    CreateEnemy(glm::vec3(_characterAt.x + way.x, _characterAt.y, _characterAt.z + way.y), true);
}

void EnemyModule::CreateRandomEnemy() { CreateEnemy(std::nullopt, false); }

// An empty `at` means a random spawn point. The pool index goes on to the controller, because
// OnEnemyRemove needs it to return the view to the pool it came from. A pool that yields no view
// skips the spawn without an error.
void EnemyModule::CreateEnemy(std::optional<glm::vec3> at, bool dropFromAbove) {
    const auto& pools = PoolsOf(*_view, EnemyType::Enemy);
    const int index = Utilities::MathUtil::Random(0, static_cast<int>(pools.size()) - 1);
    EnemyView* view = pools[index]->Get<EnemyView>();
    if (!view) return;
    if (!at) {
        const auto& points = _level->SpawnPoints();
        if (points.empty()) throw std::runtime_error("EnemyModule: the level has no spawn points");
        const int point = Utilities::MathUtil::Random(0, static_cast<int>(points.size()) - 1);
        at = points[point]->GetPosition();
    }
    if (Engine::Transform* body = view->LocalTransform(); body && dropFromAbove) {
        // Seen coming: it falls in from above during its first second, as a released one does.
        const glm::vec3 now = body->GetPosition();
        // Only the height of the inner body changes; the position on the ground is passed
        // separately to OnCreateEnemy.
        body->SetPosition({now.x, _heightSubEnemy, now.z});
    }
    OnCreateEnemy(*view, EnemyType::Enemy, index, *at);
}

// Both branches put the start position onto the navigation mesh. _enemies owns the controller,
// while the GameManager's list holds a bare pointer that must leave it before the controller is
// freed.
void EnemyModule::OnCreateEnemy(EnemyView& view, EnemyType type, int index, const glm::vec3& position) {
    std::unique_ptr<EnemyController> controller;
    if (_spare.empty()) {
        controller = std::make_unique<EnemyController>(view, type, index, OntoNavMesh(position), *_context);
    } else {
        controller = std::move(_spare.back());
        _spare.pop_back();
        controller->Restart(view, type, index, OntoNavMesh(position));
    }
    EnemyController* enemy = controller.get();
    _enemies.push_back(std::move(controller));
    _gameManager->Enemies.push_back(enemy);
    enemy->ON_ENEMY_DIED += Core::MakeDelegate<&EnemyModule::OnEnemyDied>(this);
    enemy->ON_ENEMY_REMOVE += Core::MakeDelegate<&EnemyModule::OnEnemyRemove>(this);
}

// The controller stays in _enemies while its body lies there; only the target list loses it now.
void EnemyModule::OnEnemyDied(EnemyController* enemy) {
    enemy->ON_ENEMY_DIED -= Core::MakeDelegate<&EnemyModule::OnEnemyDied>(this);
    auto& living = _gameManager->Enemies;
    living.erase(std::remove(living.begin(), living.end(), enemy), living.end());
    // Called before this enemy is added, so the list holds at most kMaxAwakeRagdolls afterwards.
    CapAwakeRagdolls();
    _ragdolls.push_back(enemy->GetRef());
    // Sub-enemies never spawn others, so one death can't start a chain.
    if (enemy->Type() == EnemyType::SubEnemy) return;
    if (enemy->Model.SubEnemyCount <= 0 || !enemy->Model.SpawnSubEnemy) return;
    SpawnSubEnemies(*enemy);
}

void EnemyModule::SpawnSubEnemies(const EnemyController& enemy) {
    const auto& pools = PoolsOf(*_view, EnemyType::SubEnemy);
    Level::Player::PlayerView* character = _gameManager->Player ? _gameManager->Player->View() : nullptr;
    if (!character) return;  // no character left to ring
    const glm::vec3 centre = character->Position();
    const int count = enemy.Model.SubEnemyCount;
    for (int i = 0; i < count; ++i) {
        // Spaces the ring evenly: a count of 4 gives 0, 90, 180 and 270 degrees, so i = 1 lands
        // _radiusSubEnemy along z from the character. The caller has ruled out a count of zero.
        const float angle =
            (static_cast<float>(i) * std::numbers::pi_v<float> * 2.0f) / static_cast<float>(count);
        const int index = Utilities::MathUtil::Random(0, static_cast<int>(pools.size()) - 1);
        EnemyView* view = pools[index]->Get<EnemyView>();
        // A slot without a view stays empty; the others keep their angles.
        if (!view) continue;
        view->SetEuler({0.0f, Utilities::MathUtil::Random(0.0f, 360.0f), 0.0f});
        if (Engine::Transform* body = view->LocalTransform()) {
            const glm::vec3 at = body->GetPosition();
            body->SetPosition({at.x, _heightSubEnemy, at.z});
        }
        const glm::vec3 position{centre.x + std::cos(angle) * _radiusSubEnemy, centre.y,
                                 centre.z + std::sin(angle) * _radiusSubEnemy};
        OnCreateEnemy(*view, EnemyType::SubEnemy, index, position);
    }
}

void EnemyModule::OnEnemyRemove(EnemyController* enemy) {
    enemy->ON_ENEMY_REMOVE -= Core::MakeDelegate<&EnemyModule::OnEnemyRemove>(this);
    const auto found = std::find_if(_enemies.begin(), _enemies.end(),
                                    [enemy](const auto& owned) { return owned.get() == enemy; });
    if (found == _enemies.end()) return;
    if (EnemyView* view = enemy->View()) {
        const auto& pools = _view->EnemiesMap.at(enemy->Type());
        if (enemy->Index() >= 0 && enemy->Index() < static_cast<int>(pools.size()))
            pools[enemy->Index()]->Release(view);
    }
    enemy->Dispose();
    // Ownership moves to _removed instead of ending here, because the controller is still running
    // the call that raised this event. The move must precede the erase, which invalidates `found`.
    _removed.push_back(std::move(*found));
    _enemies.erase(found);
}

void EnemyModule::OnGameOver(bool obj) {
    (void)obj;
    Game::Log::Info("Level over: " + std::to_string(_gameManager->Model.EnemiesLvl) + " zombies killed, " +
                    std::to_string(_gameManager->Model.CashLvl) + " cash earned");
    _spawning = false;
    // Without ticks FreeRemoved no longer runs, so bodies removed after this point leave their
    // controllers in _removed until Dispose.
    _timer->TICK().Remove(Core::MakeDelegate<&EnemyModule::OnTick>(this));
    _gameManager->ON_GAME_OVER -= Core::MakeDelegate<&EnemyModule::OnGameOver>(this);
    // A copy, because the loop erases from the GameManager's own list. The frozen enemies remain
    // in _enemies.
    const std::vector<EnemyController*> living = _gameManager->Enemies;
    for (EnemyController* enemy : living) {
        auto& list = _gameManager->Enemies;
        list.erase(std::remove(list.begin(), list.end(), enemy), list.end());
        enemy->SwitchToState(std::make_unique<Level::Enemy::EnemyStates::EnemyIdleState>());
    }
}

void EnemyModule::FreeRemoved() {
    for (auto& removed : _removed) _spare.push_back(std::move(removed));
    _removed.clear();
}

// Runs as an enemy dies, before its own body turns ragdoll: keeps the earlier dead, at most
// kMaxAwakeRagdolls - 1 of them, awake beside it.
void EnemyModule::CapAwakeRagdolls() {
    // Drops leading entries whose controller no longer resolves, so they don't use up places under
    // the cap.
    while (!_ragdolls.empty() && EnemyController::Resolve(_ragdolls.front()) == nullptr)
        _ragdolls.erase(_ragdolls.begin());
    while (_ragdolls.size() >= kMaxAwakeRagdolls) {
        EnemyController* oldest = EnemyController::Resolve(_ragdolls.front());
        _ragdolls.erase(_ragdolls.begin());
        EnemyView* view = oldest ? oldest->View() : nullptr;
        if (Level::Unit::UnitPhysicsView* physics = view ? view->PhysicsView() : nullptr)
            for (Engine::Rigidbody* body : physics->RigidBodies())
                if (body) body->Sleep();
    }
}

void EnemyModule::Dispose() {
    _spawning = false;
    _gameManager->ON_GAME_OVER -= Core::MakeDelegate<&EnemyModule::OnGameOver>(this);
    _timer->TICK().Remove(Core::MakeDelegate<&EnemyModule::OnTick>(this));
    // Controllers are disposed while their views are still out of the pools; those in _removed
    // were disposed on removal.
    for (auto& enemy : _enemies) enemy->Dispose();
    for (const auto& [type, pools] : _view->EnemiesMap)
        for (auto* pool : pools) pool->ReleaseAllInstances();
    // Cleared before _enemies, whose clearing frees the controllers these pointers refer to.
    _gameManager->Enemies.clear();
    _ragdolls.clear();
    _enemies.clear();
    _removed.clear();
    _spare.clear();
}

}  // namespace Game::Modules
