// The character template: the unit's parts, the weapon socket, the range ring and the hit sound,
// on a PlayerView. Its animator has the layers OneHanded (0) and TwoHanded (1), each with Idle,
// Walk and a one-shot Attack that returns to Idle.

#include "engine/audio/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/level/player/PlayerView.h"
#include "game/prefabs/Factories.h"
#include "game/prefabs/PrefabFactories.h"
#include "game/prefabs/UnitParts.h"

namespace Game::Prefabs {

namespace {

Engine::Anim::AnimatorLayerDesc Hold(const std::string& name, float weight) {
    return {name,
            {{"Idle", name + "_Idle"}, {"Walk", name + "_Walk"}, {"Attack", name + "_Attack", false, "Idle"}},
            "Idle",
            weight};
}

}  // namespace

Engine::GameObject& BuildCharacter(const Engine::PrefabDefinition& definition, Engine::Transform* parent,
                                   const FactorySettings& settings) {
    const Engine::Json::Value& d = definition.Data;
    UnitTree tree = BuildUnit(d, definition.Source, parent,
                              {Hold("OneHanded", 1.0f), Hold("TwoHanded", 0.0f)}, settings.PlayerWalkSpeed);
    Engine::GameObject& root = *tree.Root;
    Engine::Transform& weaponNode =
        RequireNode(tree, d.at("WeaponNode").get<std::string>(), definition.Source, "WeaponNode");

    // The ring's points are set for the held weapon's range; it lies just above the ground.
    Engine::GameObject& ring = Engine::GameObject::Create("RangeLine", &root.GetTransform());
    auto& line = ring.AddComponent<Engine::LineRenderer>();
    line.Loop = true;
    line.UseWorldSpace = false;
    line.StartWidth = line.EndWidth = 0.1f;
    line.StartColor = line.EndColor = {1.0f, 0.78f, 0.25f, 0.85f};

    auto& sound = root.AddComponent<Engine::AudioSource>();
    auto& view = root.AddComponent<Level::Player::PlayerView>(
        &weaponNode, &line, &sound, LoadSound(d.at("Sounds").at("Hit").get<std::string>()));
    view.SetParts(tree.Parts);
    return root;
}

}  // namespace Game::Prefabs
