#pragma once
// One level's lock state in the level selection, fixed when the selection builds its slots.

#include "game/config/LevelConfig.h"
#include "game/core/Observable.h"

namespace Game::Domain {

class LevelSlotModel : public ::Core::Observable {
public:
    // Kills still needed: EnemiesKilledNeeded minus the kills so far; 0 or below once open.
    int EnemiesLeft = 0;
    // The level can be chosen: kills so far >= EnemiesKilledNeeded.
    bool IsAvailable = false;
    Game::Config::LevelConfig Config;

    // `enemiesKilled` is the player's total (GameModel.Enemies).
    LevelSlotModel(const Game::Config::LevelConfig& config, int enemiesKilled);

    // The one unlock rule: a level opens once the total kills reach its requirement.
    static bool IsOpenWith(const Game::Config::LevelConfig& config, int enemiesKilled) {
        return enemiesKilled >= config.EnemiesKilledNeeded;
    }
};

}  // namespace Game::Domain

namespace Game::UI::Hud {
// The level selection's code names it from its own namespace.
using Game::Domain::LevelSlotModel;
}  // namespace Game::UI::Hud
