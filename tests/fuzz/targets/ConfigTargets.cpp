// The game's data: its configuration, enemy kinds and prefab descriptions. Each refuses bad
// content with a JsonError naming the file and the member; nothing else may leave them.

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "engine/storage/JsonRecord.h"
#include "game/config/ConfigJson.h"
#include "game/config/EnemyConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/PrefabCatalog.h"

namespace Fuzz {

void GameConfig(std::span<const std::uint8_t> data) {
    try {
        Game::Config::GameConfig::Parse(AsText(data), "fuzz/GameConfig.json");
    } catch (const Engine::JsonError&) {
    }
}

void EnemyConfig(std::span<const std::uint8_t> data) {
    try {
        Game::Config::EnemyConfig config;
        Engine::Json::ReadTextInto(AsText(data), config, "fuzz/Enemies/Fuzz.json");
        config.Check("fuzz/Enemies/Fuzz.json");
    } catch (const Engine::JsonError&) {
    }
}

// Checked and defined, as the catalogue does with every file of assets/Prefabs.
void Prefab(std::span<const std::uint8_t> data) {
    try {
        Game::Config::PrefabCatalog::Define("FuzzPrefab",
                                            Engine::Json::Parse(AsText(data), "fuzz/Prefabs/Fuzz.json"),
                                            "fuzz/Prefabs/Fuzz.json");
    } catch (const Engine::JsonError&) {
    }
}

}  // namespace Fuzz
