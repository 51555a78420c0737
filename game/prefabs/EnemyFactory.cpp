// An enemy template of one variety: the unit's parts on an EnemyView carrying the variety's
// EnemyConfig. Its animator has one layer of Idle, Walk and a one-shot Attack back to Walk; the
// walk is paced to the kind's WalkSpeed. The body flashes and rocks back when hit, and carries
// the kind's hit, death and blow sounds.

#include "engine/scene/GameObject.h"
#include "game/config/EnemyConfig.h"
#include "game/level/enemy/EnemyHitReaction.h"
#include "game/level/enemy/EnemyView.h"
#include "game/prefabs/Factories.h"
#include "game/prefabs/UnitParts.h"

#include <string>

namespace Game::Prefabs {

Engine::GameObject& BuildEnemy(const Engine::PrefabDefinition& definition, Engine::Transform* parent) {
    const Engine::Json::Value& d = definition.Data;
    const Config::EnemyConfig config = Config::EnemyConfig::Load(d.at("EnemyConfig").get<std::string>());
    UnitTree tree = BuildUnit(
        d, definition.Source, parent,
        {{"Base", {{"Idle", "Idle"}, {"Walk", "Walk"}, {"Attack", "Attack", false, "Walk"}}, "Walk", 1.0f}},
        config.WalkSpeed);
    Engine::Transform& aim =
        RequireNode(tree, d.at("AimNode").get<std::string>(), definition.Source, "AimNode");
    Engine::Transform& model =
        RequireNode(tree, d.at("ModelNode").get<std::string>(), definition.Source, "ModelNode");
    auto& view = tree.Root->AddComponent<Level::Enemy::EnemyView>(config, &aim, &model);
    view.SetParts(tree.Parts);
    tree.Root->AddComponent<Level::Enemy::EnemyHitReaction>(&model);
    for (const char* variant : {"1", "2", "3"}) {
        view.HitClips.push_back(LoadSound(std::string("sounds/zombie_hit_") + variant + ".wav"));
        view.DeathClips.push_back(LoadSound(std::string("sounds/zombie_death_") + variant + ".wav"));
    }
    view.StrikeClips.push_back(LoadSound("sounds/zombie_strike.wav"));
    return *tree.Root;
}

}  // namespace Game::Prefabs
