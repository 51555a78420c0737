/*
 * Loads one enemy kind's settings by parsing its JSON text over a default-constructed record.
 */
#include "game/config/EnemyConfig.h"

#include "game/config/ConfigJson.h"
#include "game/config/GameConfig.h"

#include "engine/resources/Resources.h"

namespace Game::Config {

std::string EnemyConfig::AssetName(std::string_view name) { return "Enemies/" + std::string(name); }

EnemyConfig EnemyConfig::Load(std::string_view name) {
    const std::string asset = AssetName(name);
    // Serves only to label parse errors: "Walker" gives "assets/Enemies/Walker.json", while
    // LoadText takes the shorter asset name.
    const std::string source = GameConfig::SourceName(asset);
    EnemyConfig config;
    Engine::Json::ReadTextInto(Engine::Resources::LoadText(asset), config, source);
    return config;
}

}  // namespace Game::Config
