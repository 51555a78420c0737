// An enemy template of one variety: the unit's parts on an EnemyView carrying the variety's
// EnemyConfig. Its animator has one layer of Idle, Walk and a one-shot Attack back to Walk; the
// walk is paced to the kind's WalkSpeed.

#include "engine/scene/GameObject.h"
#include "game/config/EnemyConfig.h"
#include "game/level/enemy/EnemyView.h"
#include "game/prefabs/Factories.h"
#include "game/prefabs/UnitParts.h"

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
    return *tree.Root;
}

}  // namespace Game::Prefabs
