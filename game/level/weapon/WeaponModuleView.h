#pragma once
// The weapon module's scene part, on the game view's object: the target marker and the bullet
// pools, one per bullet kind (a weapon's BulletIndex picks its pool).
//
// The pools may be given ready, or as template names that MakePools turns into pools: the game
// scene is built before the templates' factories are registered, so its pools are made when the
// first level starts.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/level/weapon/TargetMarkerView.h"

#include <string>
#include <vector>

namespace Game::UI::Pool {
class ComponentPoolFactory;
}
namespace Game::UI::Hud {
class DamageNumbersView;
}

namespace Game::Level::Weapon {

class WeaponModuleView : public Engine::Behaviour {
public:
    using Pools = std::vector<UI::Pool::ComponentPoolFactory*>;

    Pools Bullets;
    // Where hits show their damage when the player wants it; may be none.
    UI::Hud::DamageNumbersView* DamageNumbers = nullptr;

    WeaponModuleView() = default;
    WeaponModuleView(TargetMarkerView* targetMarker, Pools bullets)
        : Bullets(std::move(bullets)), _targetMarker(targetMarker) {}
    WeaponModuleView(TargetMarkerView* targetMarker, std::vector<std::string> bulletPrefabs,
                     int bulletsPerPool)
        : _targetMarker(targetMarker),
          _bulletPrefabs(std::move(bulletPrefabs)),
          _bulletsPerPool(bulletsPerPool) {}

    // Makes the pools of the named templates, once (nothing when the pools were given).
    void MakePools();

    TargetMarkerView* TargetMarker() const { return _targetMarker.Get(); }

    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Handle<TargetMarkerView> _targetMarker;
    std::vector<std::string> _bulletPrefabs;
    int _bulletsPerPool = 0;
};

}  // namespace Game::Level::Weapon
