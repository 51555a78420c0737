#pragma once
// The component on a bullet template: the streak drawn behind the bullet. Whenever the bullet
// becomes active its trail is cleared, so no streak runs from where the body was before.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Engine {
class TrailRenderer;
}

namespace Game::Level::Weapon {

class BulletView : public Engine::Behaviour {
public:
    BulletView() = default;
    explicit BulletView(Engine::TrailRenderer* trail) : _trail(trail) {}

    Engine::TrailRenderer* Trail() const { return _trail.Get(); }
    // Activates and deactivates the trail's scene object.
    void ShowTrail();
    void HideTrail();

    void OnCloned(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;

private:
    Engine::Handle<Engine::TrailRenderer> _trail;
};

}  // namespace Game::Level::Weapon
