/*
 * Turns attack events into flying bullets and settles their hits. OnCreateBullet pairs a pooled
 * view with a controller and puts it in _bullets; OnTick moves each one, hands finished views back
 * to their pool and deals the damage. Controllers circulate from _bullets through _spent to _spare
 * and back with a later shot. Alongside, the enemy last fired at is followed for the marker and
 * for its death event.
 */
#include "game/modules/WeaponModule.h"

#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/ComponentPoolFactory.h"
#include "game/core/Delegate.h"
#include "game/core/Timer.h"
#include "game/domain/WeaponModel.h"
#include "game/level/GameManager.h"
#include "game/level/bullet/BulletController.h"
#include "game/level/player/PlayerController.h"
#include "game/level/weapon/BulletView.h"
#include "game/level/weapon/TargetMarkerView.h"
#include "game/settings/GameSettings.h"
#include "game/ui/hud/DamageNumbersView.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Game::Modules {

using Level::Bullet::BulletController;
using Level::Enemy::EnemyController;

WeaponModule::WeaponModule(Level::Weapon::WeaponModuleView& view) : Module(view) {}

WeaponModule::~WeaponModule() = default;

void WeaponModule::Initialize() {
    _view->MakePools();
    _showDamage = Settings::GameSettings::Get().DamageNumbers();
    if (Level::Weapon::TargetMarkerView* marker = _view->TargetMarker()) marker->Visibility(false);
    // Kept so that Dispose unsubscribes from the same object, whatever the manager holds by then.
    _player = _gameManager->Player;
    if (_player) _player->ON_PLAYER_ATTACK += Core::MakeDelegate<&WeaponModule::OnCreateBullet>(this);
    _timer->TICK().Add(Core::MakeDelegate<&WeaponModule::OnTick>(this));
}

void WeaponModule::OnCreateBullet(Engine::Transform* bulletNode, EnemyController* enemy,
                                  Domain::WeaponModel* weaponModel) {
    if (!bulletNode || !weaponModel) return;
    // A shot without an enemy, or at the one already followed, changes nothing here, so repeated
    // shots subscribe once. Unfollow comes first so the previous enemy's death cannot hide the
    // marker of the new one.
    if (enemy && enemy != Target()) {
        Unfollow();
        enemy->ON_ENEMY_DIED += Core::MakeDelegate<&WeaponModule::OnEnemyDied>(this);
        _subscribed = enemy;
        if (Level::Weapon::TargetMarkerView* marker = _view->TargetMarker()) marker->Visibility(true);
        _enemy = enemy->GetRef();
    }
    const int index = weaponModel->BulletIndex;
    // With three pools the valid indices are 0 to 2; 3 throws and names the weapon.
    if (index < 0 || index >= static_cast<int>(_view->Bullets.size())) {
        throw std::out_of_range("WeaponModule: no bullet pool " + std::to_string(index) +
                                " for the weapon \"" + weaponModel->Label + "\"");
    }
    auto* view = _view->Bullets[index]->Get<Level::Weapon::BulletView>();
    if (!view) return;
    // Deactivated while it is placed, so that activating it clears the trail at the muzzle.
    view->GetGameObject().SetActive(false);
    std::unique_ptr<BulletController> bullet;
    // Launch takes the same arguments as the constructor, so a spare controller starts over
    // without a new allocation.
    if (_spare.empty()) {
        bullet = std::make_unique<BulletController>(index, *view, *bulletNode, enemy, *weaponModel);
    } else {
        bullet = std::move(_spare.back());
        _spare.pop_back();
        bullet->Launch(index, *view, *bulletNode, enemy, *weaponModel);
    }
    view->GetGameObject().SetActive(true);
    _bullets.push_back(std::move(bullet));
}

void WeaponModule::OnTick() {
    if (EnemyController* target = Target()) {
        Level::Weapon::TargetMarkerView* marker = _view->TargetMarker();
        if (marker && target->View()) {
            const glm::vec3 m = marker->Position();
            // Covers 95 % of the gap per tick: from 10 units away, 0.5 remain after one tick and
            // 0.025 after two.
            marker->SetPosition(m + (target->View()->Position() - m) * _targetMarkerLerpSpeed);
        }
    }
    // Runs backwards because OnRemoveBullet erases from the vector. Removing index 1 of three
    // shifts only the old index 2, which has been handled already.
    for (std::size_t i = _bullets.size(); i-- > 0;) {
        BulletController& bullet = *_bullets[i];
        bullet.MoveToTarget();
        const bool timeUp = bullet.IsTimeUp();
        const bool hit = bullet.IsCollideEnemy();
        // The reference outlives the removal, since the controller is moved to _spent and not
        // destroyed; Hit can still read from it.
        if (timeUp || hit) OnRemoveBullet(bullet);
        // A bullet that reaches its target in the frame its life ends still deals its damage.
        if (hit) Hit(*bullet.Enemy(), bullet.Damage());
    }
    // Spent controllers become reusable only after the loop, so a shot fired during it cannot
    // relaunch one that is still being read.
    for (auto& spent : _spent) _spare.push_back(std::move(spent));
    _spent.clear();
}

void WeaponModule::Hit(EnemyController& enemy, int damage) {
    // Read before the damage is dealt, so the killing blow still shows its number while later hits
    // on a dead enemy show none.
    const bool alive = enemy.Model.Health > 0;
    if (alive && _showDamage && _view->DamageNumbers) _view->DamageNumbers->Show(enemy.AimPosition(), damage);
    enemy.Damage(damage);
}

void WeaponModule::OnRemoveBullet(BulletController& controller) {
    const auto found = std::find_if(_bullets.begin(), _bullets.end(),
                                    [&controller](const auto& owned) { return owned.get() == &controller; });
    if (found == _bullets.end()) return;  // removed already
    if (auto* view = controller.View()) _view->Bullets[controller.Index()]->Release(view);
    controller.Dispose();
    // Moved out before the erase, which would otherwise destroy the controller.
    _spent.push_back(std::move(*found));
    _bullets.erase(found);
}

void WeaponModule::OnEnemyDied(EnemyController* enemy) {
    (void)enemy;
    Unfollow();
    if (Level::Weapon::TargetMarkerView* marker = _view->TargetMarker()) marker->Visibility(false);
}

void WeaponModule::Unfollow() {
    // If the enemy is gone, Target no longer matches and the raw pointer is dropped without being
    // touched.
    if (_subscribed && Target() == _subscribed)
        _subscribed->ON_ENEMY_DIED -= Core::MakeDelegate<&WeaponModule::OnEnemyDied>(this);
    _subscribed = nullptr;
    _enemy.reset();
}

void WeaponModule::Dispose() {
    if (_player) _player->ON_PLAYER_ATTACK -= Core::MakeDelegate<&WeaponModule::OnCreateBullet>(this);
    _player = nullptr;
    _timer->TICK().Remove(Core::MakeDelegate<&WeaponModule::OnTick>(this));
    // Controllers are disposed while they still exist, then the pools take back all views, and
    // only then are the lists emptied.
    for (auto& bullet : _bullets) bullet->Dispose();
    for (auto* pool : _view->Bullets) pool->ReleaseAllInstances();
    _bullets.clear();
    _spent.clear();
    _spare.clear();
    Unfollow();
    if (_view->DamageNumbers) _view->DamageNumbers->Clear();
}

}  // namespace Game::Modules
