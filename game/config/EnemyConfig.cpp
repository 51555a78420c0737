/*
 * Turns one enemy kind's JSON asset into a range-checked record: the name becomes an asset path,
 * the text is read over the member defaults, and the caller gets the record only if every check
 * passes.
 */
#include "game/config/EnemyConfig.h"

#include "game/config/ConfigJson.h"
#include "game/config/ConfigRange.h"
#include "game/config/GameConfig.h"

#include "engine/resources/Resources.h"

namespace Game::Config {

std::string EnemyConfig::AssetName(std::string_view name) { return "Enemies/" + std::string(name); }

EnemyConfig EnemyConfig::Load(std::string_view name) {
    const std::string asset = AssetName(name);
    const std::string source = GameConfig::SourceName(asset);
    EnemyConfig config;
    Engine::Json::ReadTextInto(Engine::Resources::LoadText(asset), config, source);
    config.Check(source);
    return config;
}

void EnemyConfig::Check(std::string_view source) const {
    using Range::Check;
    // The block-scope using hides the one-argument member Check, so these calls reach the range
    // template. The first bad value throws, leaving later ones unreported.
    Check(source, "/WalkSpeed", WalkSpeed, 0.1f, kMaxWalkSpeed);
    Check(source, "/Health", Health, 1, Range::kMaxHealth);
    Check(source, "/Reward", Reward, 0, Range::kMaxReward);
    Check(source, "/AttackRange", AttackRange, 0.0f, 50.0f);
    Check(source, "/AttackRate", AttackRate, 0.0f, 600.0f);
    Check(source, "/AttackAnimationDelay", AttackAnimationDelay, 0.0f, 600.0f);
    Check(source, "/Damage", Damage, 0, Range::kMaxHealth);
    Check(source, "/SubEnemyCount", SubEnemyCount, 0, kMaxSubEnemies);
}

}  // namespace Game::Config
