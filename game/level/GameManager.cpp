/*
 * Reads the progress when a level is set up, finds targets around the character and raises the
 * level's events. Loading in the constructor also zeroes the level counters and lets this level be
 * banked.
 */
#include "game/level/GameManager.h"

#include "game/core/ActionExtentions.h"
#include "game/domain/ProgressService.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerView.h"

#include <glm/geometric.hpp>

#include <limits>

namespace Game {

// The progress is read and repaired as the menu's is, so the character and loadout can be built.
GameManager::GameManager(Domain::ProgressService& progress) : Model(progress.Load()), _progress(progress) {}

// The radius holds the nearest (x) and farthest (y) distance allowed, both inclusive, measured on
// the ground plane without height. With (2, 10) and enemies at 1, 5 and 8, the one at 5 is
// returned. On a tie the earlier entry wins; null when none fits.
Level::Enemy::EnemyController* GameManager::FindNearestEnemy(glm::vec2 radius) const {
    const Level::Player::PlayerView* playerView = Player ? Player->View() : nullptr;
    if (!playerView) return nullptr;
    const glm::vec3 position = playerView->Position();
    const glm::vec2 character(position.x, position.z);
    float best = std::numeric_limits<float>::max();
    Level::Enemy::EnemyController* result = nullptr;
    for (Level::Enemy::EnemyController* enemy : Enemies) {
        const Level::Enemy::EnemyView* view = enemy ? enemy->View() : nullptr;
        if (!view) continue;
        const glm::vec3 at = view->Position();
        const float d = glm::distance(glm::vec2(at.x, at.z), character);
        if (d >= radius.x && d <= radius.y && d < best) {
            best = d;
            result = enemy;
        }
    }
    return result;
}

void GameManager::FireGameOver(bool isWin) { Core::ActionExtentions::SafeInvoke(ON_GAME_OVER, isWin); }

void GameManager::FireCountersChanged() { Core::ActionExtentions::SafeInvoke(ON_COUNTERS_CHANGED); }

}  // namespace Game
