#pragma once
// What the character and enemy factories share: the model's node tree with its renderers, the
// animator, the ragdoll with its push, the navigation agent, the health bar and the blood
// effect of a unit, read from its description.

#include "engine/anim/AnimatorController.h"
#include "engine/storage/Json.h"

#include "engine/storage/Json.h"
#include "game/level/unit/AnimationUnitView.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Game::Prefabs {

struct UnitTree {
    Engine::GameObject* Root = nullptr;
    std::vector<Engine::Transform*> Nodes;  // by model node
    Level::Unit::AnimationUnitView::Parts Parts;
};

// The model's tree under `parent`, its renderers (when a renderer runs), an animator of
// `layers` whose Walk states play at `walkSpeed` world units per second without sliding, the
// ragdoll, the unit physics view, a switched-off navigation agent, the health bar and the blood
// effect. `source` names the description in errors.
UnitTree BuildUnit(const Engine::Json::Value& description, const std::string& source,
                   Engine::Transform* parent, std::vector<Engine::Anim::AnimatorLayerDesc> layers,
                   float walkSpeed);

// The node of the tree named `name`; throws naming the source and the member when missing.
Engine::Transform& RequireNode(const UnitTree& tree, const std::string& name, const std::string& source,
                               const char* member);
Engine::Transform* FindNode(Engine::Transform& root, const std::string& name);

}  // namespace Game::Prefabs
