#pragma once
// The component on a weapon template: where its bullets start, its muzzle flash, and the
// sounds of a shot and of a reload (played on the weapon's own sound source).

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <memory>

namespace Engine {
class AudioSource;
class ParticleSystem;
class Transform;
namespace Audio {
class AudioClip;
}
}  // namespace Engine

namespace Game::Level::Weapon {

class WeaponView : public Engine::Behaviour {
public:
    struct Parts {
        Engine::Transform* BulletNode = nullptr;
        Engine::ParticleSystem* MuzzleFlash = nullptr;
        Engine::AudioSource* Sound = nullptr;
        std::shared_ptr<const Engine::Audio::AudioClip> FireClip;
        std::shared_ptr<const Engine::Audio::AudioClip> ReloadClip;
    };
    WeaponView() = default;
    explicit WeaponView(const Parts& parts);

    Engine::Transform* BulletNode() const { return _bulletNode.Get(); }
    Engine::ParticleSystem* MuzzleFlash() const { return _muzzleFlash.Get(); }
    Engine::AudioSource* Sound() const { return _sound.Get(); }
    const std::shared_ptr<const Engine::Audio::AudioClip>& FireClip() const { return _fireClip; }
    const std::shared_ptr<const Engine::Audio::AudioClip>& ReloadClip() const { return _reloadClip; }

    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Handle<Engine::Transform> _bulletNode;
    Engine::Handle<Engine::ParticleSystem> _muzzleFlash;
    Engine::Handle<Engine::AudioSource> _sound;
    std::shared_ptr<const Engine::Audio::AudioClip> _fireClip;
    std::shared_ptr<const Engine::Audio::AudioClip> _reloadClip;
};

}  // namespace Game::Level::Weapon
