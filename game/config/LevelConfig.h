#pragma once
// One level of the game, as authored in GameConfig "Levels" (level-selection order). Levels
// have no identity field: a level is its position in Levels, and nothing about it is stored.

#include "game/config/ImageRef.h"

#include <string>

namespace Game::Config {

struct LevelConfig {
    // Build index of the level's scene, loaded next to the main scene. 1 or more (0 is the
    // main scene; the level selection refuses to start a level with 0 or less).
    int SceneIndex = 0;
    // Picture in the selection slot and on the game-over screen.
    ImageRef Icon;
    // Caption of the selection slot.
    std::string Label;
    // Total kills (GameModel.Enemies) before the level can be chosen.
    int EnemiesKilledNeeded = 0;
    // Seconds the character must survive to win.
    float Duration = 0;
    // Enemies spawned at once when the level starts.
    int EnemiesOnStart = 0;
    // Bounds, in seconds, of the random delay between two spawns (min <= max).
    float EnemySpawnRateMin = 0;
    float EnemySpawnRateMax = 0;
};

}  // namespace Game::Config
