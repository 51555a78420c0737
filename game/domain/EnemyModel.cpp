/*
 * Copies one enemy kind's configuration into a model of its own, so that damage to one spawned
 * enemy changes neither the configuration nor its fellows.
 */
#include "game/domain/EnemyModel.h"

namespace Game::Domain {

EnemyModel::EnemyModel(const Config::EnemyConfig& config)
    : WalkSpeed(config.WalkSpeed),
      Reward(config.Reward),
      AttackRange(config.AttackRange),
      AttackAnimationDelay(config.AttackAnimationDelay),
      AttackRate(config.AttackRate),
      Damage(config.Damage),
      SpawnSubEnemy(config.SpawnSubEnemy),
      SubEnemyCount(config.SubEnemyCount) {
    // Set in the body because base-class members cannot appear in this initializer list.
    Health = config.Health;
    HealthNominal = config.Health;
    HealthBarColor = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
}

}  // namespace Game::Domain
