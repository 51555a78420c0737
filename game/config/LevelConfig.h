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

    // How the pressure rises (each optional; the defaults leave the spawns as above):
    // The drawn delay is multiplied by a factor that goes from 1 at the level's start to this at
    // its end (0.5: spawns twice as often by the end). Above 0.
    float EnemySpawnRateEnd = 1;
    // Share (0..1) of the timed spawns that drop in ahead of a walking character, at
    // SpawnAheadDistance along its way, instead of at a spawn point.
    float SpawnAheadShare = 0;
    float SpawnAheadDistance = 8;
    // SurgeEnemies more drop in at once at spawn points SurgeSeconds before the level's end.
    float SurgeSeconds = 0;
    int SurgeEnemies = 0;
};

}  // namespace Game::Config
