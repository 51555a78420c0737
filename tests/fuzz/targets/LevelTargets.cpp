// What a level loads besides its configuration: its scene data (assets/Levels/<File>.json) and
// the navigation mesh cached under the data folder. Both are files a player, a mod or a damaged
// disk may have written: the scene data refuses what a level cannot use with a JsonError; the
// cache is refused with a runtime_error, and a cache that passes must stand Detour's queries.

#include <cmath>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "engine/nav/NavMesh.h"
#include "engine/storage/Json.h"
#include "game/level/scenes/LevelSceneData.h"

namespace Fuzz {

namespace {

// Where a level's numbers must stay (LevelSceneData.h): a value past them came through unchecked.
bool Placed(const glm::vec3& at) {
    return std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z) && std::abs(at.x) <= 512.0f &&
           std::abs(at.z) <= 512.0f && std::abs(at.y) <= 50.0f;
}

}  // namespace

void LevelScene(std::span<const std::uint8_t> data) {
    Game::Level::Scenes::LevelSceneData level;
    try {
        level =
            Game::Level::Scenes::LevelSceneData::Parse(std::string(AsText(data)), "fuzz/Levels/Fuzz.json");
    } catch (const Engine::JsonError&) {
        return;
    }
    if (level.Props.size() > 10'000 || level.PoolSize < 0 || level.PoolSize > 128 || level.BuildIndex < 1 ||
        level.BuildIndex > 1000)
        __builtin_trap();
    for (const auto& prop : level.Props)
        if (!Placed(prop.Position) || !std::isfinite(prop.Yaw)) __builtin_trap();
    for (const glm::vec3& point : level.SpawnPoints)
        if (!Placed(point)) __builtin_trap();
}

// The input is a cache file without its last eight bytes: the checksum is made to match, as a
// forger would, so that what follows it (the key, the settings, the Detour tile) is what is
// fuzzed. The key the file names is the one expected; the settings, the default bake's.
void NavMesh(std::span<const std::uint8_t> data) {
    std::vector<unsigned char> bytes(data.begin(), data.end());
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    bytes.resize(bytes.size() + sizeof hash);
    std::memcpy(bytes.data() + data.size(), &hash, sizeof hash);
    std::uint64_t key = 0;
    if (data.size() >= 16) std::memcpy(&key, data.data() + 8, sizeof key);
    try {
        const Engine::Nav::NavMesh mesh = Engine::Nav::NavMesh::Parse(bytes, key, {}, "fuzz/navmesh.bin");
        // Queries walk every part of the tile: polygons, links, detail triangles, the tree.
        const glm::vec3 a(-5.0f, 0.0f, -5.0f), b(5.0f, 0.0f, 5.0f);
        mesh.NearestPoint(a, {4.0f, 4.0f, 4.0f});
        mesh.FindPath(a, b);
        mesh.MoveAlongSurface(a, b);
        mesh.PolygonCount();
    } catch (const std::runtime_error&) {
    }
}

}  // namespace Fuzz
