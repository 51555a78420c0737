#pragma once
// The manager of one level run: the run's progress (read again from the store, the level's
// counters at 0), the character, the living enemies and the level's end. The play state makes
// one for each level, registers it in the root context for the level's states, modules and
// screens, and removes it when the level ends.
//
//   GameManager manager(progress);                     // progress.Load()
//   manager.Progress().CountKill(enemy.Reward);        // a kill: the level's counters grow
//   EnemyController* target = manager.FindNearestEnemy({weapon.MinRange, weapon.MaxRange});
//   manager.FireGameOver(false);                       // the character died, or the player left
//
// Main thread only.

#include "game/core/Action.h"
#include "game/core/IDisposable.h"
#include "game/domain/GameModel.h"

#include <glm/vec2.hpp>

#include <vector>

namespace Game::Domain {
class ProgressService;
}
namespace Game::Level::Enemy {
class EnemyController;
}
namespace Game::Level::Player {
class PlayerController;
}

namespace Game {

class GameManager : public ::Core::IDisposable {
public:
    // Raised with true for a win (the clock ran out), false for a loss.
    Core::Action<bool> ON_GAME_OVER;
    // Raised after a kill added to the level's CashLvl and EnemiesLvl (the play HUD shows them).
    Core::Action<> ON_COUNTERS_CHANGED;

    // The run's one record of the progress (the service's).
    Domain::GameModel& Model;
    // Set by the play state once the character is built; owned by it.
    Level::Player::PlayerController* Player = nullptr;
    // The living enemies, in the order they appeared; the enemy module adds and removes them.
    std::vector<Level::Enemy::EnemyController*> Enemies;

    // `progress` (the run's) must outlive the manager.
    explicit GameManager(Domain::ProgressService& progress);
    ~GameManager() override = default;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    void Dispose() override {}

    Domain::ProgressService& Progress() const { return _progress; }

    // The enemy nearest to the character in the ground plane (x and z) with radius.x <= d <=
    // radius.y; the earlier one on a tie; null when none is in the band or there is no
    // character. Enemies whose view is gone are skipped.
    Level::Enemy::EnemyController* FindNearestEnemy(glm::vec2 radius) const;

    // Raises ON_GAME_OVER; nothing when nobody listens. Ending the level more than once is the
    // listeners' business: the play state acts on the first raise only.
    void FireGameOver(bool isWin);
    // Raises ON_COUNTERS_CHANGED; nothing when nobody listens.
    void FireCountersChanged();

private:
    Domain::ProgressService& _progress;
};

}  // namespace Game
