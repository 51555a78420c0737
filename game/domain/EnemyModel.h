#pragma once
// One spawned enemy's health and combat values, copied from its kind's EnemyConfig.

#include "game/config/EnemyConfig.h"
#include "game/domain/HealthBarModel.h"

namespace Game::Domain {

class EnemyModel : public HealthBarModel {
public:
    float WalkSpeed = 0;
    int Reward = 0;
    float AttackRange = 0;
    float AttackAnimationDelay = 0;
    float AttackRate = 0;
    int Damage = 0;
    bool SpawnSubEnemy = false;
    int SubEnemyCount = 0;

    // Full health from the configuration, an opaque red bar.
    explicit EnemyModel(const Config::EnemyConfig& config);
};

}  // namespace Game::Domain
