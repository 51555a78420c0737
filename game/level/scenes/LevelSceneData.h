#pragma once
// The data of one level scene, assets/Levels/<File>.json: its build index and name, its look
// (sun, ambient light, fog), its ground as a map of 4 m tiles, its props, spawn points, camera
// bounds and enemy pools. Read strictly: a missing or mistyped member, or a number outside its
// range, throws Engine::JsonError naming the file and the member; unknown members are warned
// about. The ranges: at most 128 x 128 tiles; positions within 512 m of the centre, heights
// within 50 m, angles within 720 degrees, colours 0 to 4; a row of props at least 0.25 m a
// step and 10,000 props in all; BuildIndex 1 to 1000, PoolSize 0 to 128 (whole numbers).
//
//   {
//     "BuildIndex": 1, "Name": "Farm Road",
//     "Look": { "Sun": { "Euler": [50, -30, 0], "Color": [1, 0.9, 0.7], "Intensity": 1.1,
//                        "ShadowStrength": 0.8 },
//               "AmbientSky": [0.5, 0.5, 0.6], "AmbientGround": [0.3, 0.25, 0.2],
//               "FogColor": [0.8, 0.8, 0.7], "FogStart": 25, "FogEnd": 70 },
//     "Tiles": { "g": "TileGrass", "d": "TileDirt" },
//     "Map": ["ggdgg", ...],              rows from -z to +z, columns from -x to +x, 4 m each
//     "Props": [ { "Model": "CarSedan", "At": [x, z], "Yaw": 25 },
//                { "Model": "FenceWood", "From": [x, z], "To": [x, z], "Step": 2, "Yaw": 0 } ],
//     "SpawnPoints": [[x, z], ...],
//     "CameraBounds": { "Center": [x, y, z], "Extents": [x, y, z] },
//     "Enemies": ["ZombieWalker", "ZombieRunner"], "SubEnemies": ["ZombieSmall"], "PoolSize": 8
//   }
//
// A prop may give "Y" (its height above the ground, for a crate on a crate) and "Solid": false
// (no collider: flat clutter the crowd walks over).

#include "game/level/camera/CameraBounds.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Game::Level::Scenes {

struct LevelLook {
    glm::vec3 SunEuler{50.0f, -30.0f, 0.0f};
    glm::vec3 SunColor{1.0f, 0.95f, 0.85f};
    float SunIntensity = 1.0f;
    float ShadowStrength = 0.75f;
    glm::vec3 AmbientSky{0.45f};
    glm::vec3 AmbientGround{0.3f};
    glm::vec3 FogColor{0.7f};
    float FogStart = 25.0f;
    float FogEnd = 70.0f;
};

struct PropPlacement {
    std::string Model;  // a generated model, models/<Model>.glb
    glm::vec3 Position{0.0f};
    float Yaw = 0.0f;
    bool Solid = true;
};

struct LevelSceneData {
    std::string Source;  // the file, for messages
    int BuildIndex = 0;
    std::string Name;
    LevelLook Look;
    std::vector<std::vector<std::string>> Tiles;  // model by row (z) and column (x)
    std::vector<PropPlacement> Props;
    std::vector<glm::vec3> SpawnPoints;
    CameraBounds Bounds;
    std::vector<std::string> Enemies;
    std::vector<std::string> SubEnemies;
    int PoolSize = 8;

    static constexpr float kTileSize = 4.0f;
    // Ground extent in metres: centred on the origin.
    glm::vec2 GroundSize() const;
    // The centre of tile (row, column) on the ground.
    glm::vec3 TileCentre(std::size_t row, std::size_t column) const;

    // Reads assets/<name>.json ("Levels/FarmRoad").
    static LevelSceneData Load(const std::string& name);
    static LevelSceneData Parse(const std::string& text, const std::string& source);
};

}  // namespace Game::Level::Scenes
