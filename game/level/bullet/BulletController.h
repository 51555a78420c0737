#pragma once
// One bullet in flight: launched from the muzzle towards its target's aim point with a random
// scatter, it flies straight and hits only that target, within 0.5 of its aim point, or is
// removed after 2 seconds.
//
//   BulletController bullet(weapon.BulletIndex, *view, *muzzle, target, weapon);
//   bullet.MoveToTarget();                 // every frame
//   if (bullet.IsTimeUp() || bullet.IsCollideEnemy()) ...;
//
// The hit test covers the whole path of the frame (the segment from where the bullet was to
// where it is), so a fast bullet at a low frame rate hits what it passes through. The target is
// held by reference: once it was removed the bullet hits nothing and flies out its life.
//
// A controller whose bullet was removed may be launched again for the next shot (Launch), so
// that a shot makes nothing once the weapon module has as many as fly at once.

#include "engine/scene/Handle.h"
#include "game/core/IDisposable.h"
#include "game/level/enemy/EnemyController.h"

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}
namespace Game::Domain {
class WeaponModel;
}
namespace Game::Level::Weapon {
class BulletView;
}

namespace Game::Level::Bullet {

class BulletController : public ::Core::IDisposable {
public:
    static constexpr float _bulletRadius = 0.5f;
    static constexpr float _lifeTime = 2.0f;
    static constexpr float _trailMin = 0.1f;
    static constexpr float _trailMax = 0.3f;

    BulletController(int index, Weapon::BulletView& view, const Engine::Transform& bulletNode,
                     Enemy::EnemyController* enemy, const Domain::WeaponModel& weaponModel);
    // Starts the flight of a new bullet, as the constructor does, forgetting the last one.
    void Launch(int index, Weapon::BulletView& view, const Engine::Transform& bulletNode,
                Enemy::EnemyController* enemy, const Domain::WeaponModel& weaponModel);
    ~BulletController() override = default;
    BulletController(const BulletController&) = delete;
    BulletController& operator=(const BulletController&) = delete;

    Weapon::BulletView* View() const { return _view.Get(); }
    Engine::Transform* Transform() const;
    int Index() const { return _index; }
    int Damage() const { return _damage; }
    // The target, or null once it is gone.
    Enemy::EnemyController* Enemy() const { return Enemy::EnemyController::Resolve(_enemy); }

    // Moves the bullet along its forward axis by speed x the frame's delta time.
    void MoveToTarget();
    // The engine's time is past the bullet's life.
    bool IsTimeUp() const;
    // This frame's path came within 0.5 of the target's aim point.
    bool IsCollideEnemy() const;

    // Hides the trail.
    void Dispose() override;

private:
    Engine::Handle<Weapon::BulletView> _view;
    int _index = 0;
    float _removeTime = 0;
    float _bulletSpeed = 0;
    int _damage = 0;
    Enemy::EnemyController::Ref _enemy;
    glm::vec3 _previous{0.0f};
};

}  // namespace Game::Level::Bullet
