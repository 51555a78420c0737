#pragma once
// Builds the weapon module's scene part on a holder object: the target marker (a spinning broken
// ring lying on the ground, hidden until the first shot) and the names of the bullet templates
// (in BulletIndex order) whose pools the view makes when the first level starts.
//
//   auto& view = Game::Level::Weapon::AddWeaponModuleView(gameStart, {"BulletRound", "BulletTracer"}, 24);

#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Game::Level::Weapon {

class WeaponModuleView;

// `bulletsPerPool` copies of each are made with its pool; a pool grows past it on demand.
WeaponModuleView& AddWeaponModuleView(Engine::GameObject& holder,
                                      const std::vector<std::string>& bulletPrefabs, int bulletsPerPool);

}  // namespace Game::Level::Weapon
