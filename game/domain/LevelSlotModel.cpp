/*
 * Fixes one level's lock state at construction: a level needing 50 kills with 30 made has
 * EnemiesLeft 20 and stays closed.
 */
#include "game/domain/LevelSlotModel.h"

namespace Game::Domain {

LevelSlotModel::LevelSlotModel(const Game::Config::LevelConfig& config, int enemiesKilled)
    : EnemiesLeft(config.EnemiesKilledNeeded - enemiesKilled),
      IsAvailable(IsOpenWith(config, enemiesKilled)),
      Config(config) {}

}  // namespace Game::Domain
