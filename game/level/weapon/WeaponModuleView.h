#pragma once
// The weapon module's scene part, on the game view's object: the target marker and the bullet
// pools, one per bullet kind (a weapon's BulletIndex picks its pool).

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/level/weapon/TargetMarkerView.h"

#include <vector>

namespace Game::UI::Pool {
class ComponentPoolFactory;
}

namespace Game::Level::Weapon {

class WeaponModuleView : public Engine::Behaviour {
public:
    using Pools = std::vector<UI::Pool::ComponentPoolFactory*>;

    Pools Bullets;

    WeaponModuleView() = default;
    WeaponModuleView(TargetMarkerView* targetMarker, Pools bullets)
        : Bullets(std::move(bullets)), _targetMarker(targetMarker) {}

    TargetMarkerView* TargetMarker() const { return _targetMarker.Get(); }

    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Handle<TargetMarkerView> _targetMarker;
};

}  // namespace Game::Level::Weapon
