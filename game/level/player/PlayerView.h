#pragma once
// The component on a character template: the unit view plus the node the held weapon hangs
// under, the range ring drawn round the character and the sound of being hit.

#include "game/level/unit/AnimationUnitView.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace Engine {
class AudioSource;
class GameObject;
class LineRenderer;
class Transform;
namespace Audio {
class AudioClip;
}
}  // namespace Engine

namespace Game::Level::Player {

class PlayerView : public Unit::AnimationUnitView {
public:
    PlayerView() = default;
    PlayerView(Engine::Transform* weaponNode, Engine::LineRenderer* rangeLine, Engine::AudioSource* sound,
               std::shared_ptr<const Engine::Audio::AudioClip> hitedClip);

    Engine::Transform* WeaponNode() const { return _weaponNode.Get(); }
    Engine::LineRenderer* RangeLine() const { return _rangeLine.Get(); }
    // The character's sound source (hits are played on it once each).
    Engine::AudioSource* Sound() const { return _sound.Get(); }

    // Name of the current state's class, for inspection while debugging.
    void SetCurrentState(const std::type_info* stateType) {
        _currentState = stateType ? stateType->name() : "";
    }
    const std::string& CurrentStateName() const { return _currentState; }

    // Played once each time the character is hit.
    std::shared_ptr<const Engine::Audio::AudioClip> HitedClip;
    // The weapon object currently attached under WeaponNode.
    Engine::Handle<Engine::GameObject> Weapon;

    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Handle<Engine::Transform> _weaponNode;
    std::string _currentState;
    Engine::Handle<Engine::LineRenderer> _rangeLine;
    Engine::Handle<Engine::AudioSource> _sound;
};

}  // namespace Game::Level::Player
