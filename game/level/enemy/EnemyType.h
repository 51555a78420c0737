#pragma once
// Which pools an enemy comes from: a regular enemy of the level's mix, or one released by
// another enemy's death.

#include <cstdint>

namespace Game::Level::Enemy {

enum class EnemyType : std::int32_t { Enemy = 0, SubEnemy = 1 };

}  // namespace Game::Level::Enemy
