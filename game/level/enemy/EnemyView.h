#pragma once
// The component on an enemy template: the unit view plus the kind's static data, the point that
// bullets aim at, and the model node that is mirrored and dropped in on spawn.

#include "game/config/EnemyConfig.h"
#include "game/level/enemy/EnemySounds.h"
#include "game/level/unit/AnimationUnitView.h"

#include <string>

namespace Engine {
class Transform;
}

namespace Game::Level::Enemy {

class EnemyView : public Unit::AnimationUnitView {
public:
    // Full type name of the current state, for inspection while debugging.
    std::string CurrentState;
    // The kind's sounds: a bullet's hit, the death and the blow at the character (variants
    // played in turn); set by the template's factory.
    EnemySounds::Clips HitClips;
    EnemySounds::Clips DeathClips;
    EnemySounds::Clips StrikeClips;

    EnemyView() = default;
    EnemyView(Config::EnemyConfig config, Engine::Transform* aimNode, Engine::Transform* localTransform);

    const Config::EnemyConfig& Config() const { return _config; }
    Engine::Transform* AimNode() const { return _aimNode.Get(); }
    Engine::Transform* LocalTransform() const { return _localTransform.Get(); }

    void OnCloned(const Engine::CloneMap& map) override;

private:
    Config::EnemyConfig _config;
    Engine::Handle<Engine::Transform> _aimNode;
    Engine::Handle<Engine::Transform> _localTransform;
};

}  // namespace Game::Level::Enemy
