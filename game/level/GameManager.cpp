#include "game/level/GameManager.h"

#include "game/core/ActionExtentions.h"
#include "game/domain/ProgressRepair.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerView.h"

#include <glm/geometric.hpp>

#include <limits>

namespace Game {

namespace {
// The level's copy of the progress fits the configuration as the menu's does: stored numbers
// the configuration lacks are repaired, so the character and loadout can be built.
Domain::GameModel LoadRepaired(const Config::GameConfig& config) {
    Domain::GameModel model = Domain::GameModel::Load(config);
    Domain::ProgressRepair::Apply(model, config);
    return model;
}
}  // namespace

GameManager::GameManager(const Config::GameConfig& config) : Model(LoadRepaired(config)) {}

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
