#pragma once
// The level module that turns the character's shots into bullets: each shot takes a bullet of
// the weapon's kind from its pool and launches it at the target; every frame the bullets fly on,
// hit their target or run out of life, and the target marker glides over the enemy last fired
// at (95 % of the remaining gap a frame).
//
//   playState.AddModule<WeaponModule, WeaponModuleView>(gameView);   // after the enemy module
//
// The current target is held by reference: once it died or was removed it reads as none and
// the hidden marker stays where it was. Bullets removed during a frame (by time and by a hit in
// the same frame, say) go back to their pool once.

#include "game/core/Inject.h"
#include "game/core/Timer.h"
#include "game/level/GameManager.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/modules/Module.h"
#include "game/level/weapon/WeaponModuleView.h"

#include <memory>
#include <vector>

namespace Engine {
class Transform;
}
namespace Game {
class GameManager;
}
namespace Game::Core {
class Timer;
}
namespace Game::Domain {
class WeaponModel;
}
namespace Game::Level::Bullet {
class BulletController;
}
namespace Game::Level::Player {
class PlayerController;
}

namespace Game::Modules {

class WeaponModule : public Level::Module<Level::Weapon::WeaponModuleView> {
public:
    static constexpr float _targetMarkerLerpSpeed = 0.95f;

    explicit WeaponModule(Level::Weapon::WeaponModuleView& view);
    ~WeaponModule() override;

    void Initialize() override;
    void Dispose() override;

    const std::vector<std::unique_ptr<Level::Bullet::BulletController>>& Bullets() const { return _bullets; }
    // The enemy last fired at, or null once it died or was removed.
    Level::Enemy::EnemyController* Target() const { return Level::Enemy::EnemyController::Resolve(_enemy); }

    // The character's shot (its ON_PLAYER_ATTACK): the muzzle, the target, the weapon.
    void OnCreateBullet(Engine::Transform* bulletNode, Level::Enemy::EnemyController* enemy,
                        Domain::WeaponModel* weaponModel);

protected:
    Injection::Inject<Core::Timer> _timer = nullptr;
    Injection::Inject<GameManager> _gameManager = nullptr;
    INJECTION_POINTS(Injection::Injectable, &WeaponModule::_timer, &WeaponModule::_gameManager)

private:
    void OnEnemyDied(Level::Enemy::EnemyController* enemy);
    void OnRemoveBullet(Level::Bullet::BulletController& controller);
    void OnTick();
    void Unfollow();
    // A bullet reached `enemy`: its damage, and the number over it when the player wants it.
    void Hit(Level::Enemy::EnemyController& enemy, int damage);

    std::vector<std::unique_ptr<Level::Bullet::BulletController>> _bullets;
    // Removed this frame; kept for the next shots at the end of the frame's pass.
    std::vector<std::unique_ptr<Level::Bullet::BulletController>> _spent;
    // Controllers of removed bullets, launched again by the next shots.
    std::vector<std::unique_ptr<Level::Bullet::BulletController>> _spare;
    Level::Enemy::EnemyController::Ref _enemy;
    // The enemy whose death is listened to (only dereferenced while _enemy resolves to it).
    Level::Enemy::EnemyController* _subscribed = nullptr;
    // The character whose shots are listened to.
    Level::Player::PlayerController* _player = nullptr;
    // The player's setting, read when the level starts.
    bool _showDamage = false;
};

}  // namespace Game::Modules
