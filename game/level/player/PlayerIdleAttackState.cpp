/*
 * Aims and fires for the standing character on each timer tick between Initialize and Dispose. A
 * tick swaps out an empty weapon, advances the reloads and then tries one shot; ProcessFire
 * decides whether the shot can go off, and TryToAttack charges the round and the delay only if it
 * did. Rounds and the next shot time are kept in the weapon model, so they outlast this state when
 * a touch on the joystick replaces it with the walking one.
 */
#include "game/level/player/PlayerIdleAttackState.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "game/config/GameConfig.h"
#include "game/core/Delegate.h"
#include "game/core/Timer.h"
#include "game/core/ui/GameView.h"
#include "game/joystick/Joystick.h"
#include "game/level/GameManager.h"
#include "game/level/camera/CameraController.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerView.h"
#include "game/level/player/PlayerWalkState.h"
#include "game/level/weapon/WeaponView.h"

#include <glm/geometric.hpp>

#include <memory>

namespace Game::Level::Player {

namespace {
constexpr float kFacedDegrees = 1.0f;
// Shorter directions count as zero, since normalizing them would divide by almost nothing.
constexpr float kZeroLength = 0.00001f;
}  // namespace

void PlayerIdleAttackState::Initialize() {
    // The turn rate is the product of two settings; the walking state uses PlayerRotateSpeed
    // alone.
    _rotateSpeed = _config->PlayerRotateSpeed * _config->PlayerRotateSpeedKoef;
    // Dispose must remove this same delegate, or the timer would go on calling a state that has
    // been replaced.
    _timer->TICK().Add(Core::MakeDelegate<&PlayerIdleAttackState::OnTICK>(this));
    if (PlayerView* view = _player->View(); view && _player->Model.Weapon)
        view->Idle(_player->Model.Weapon->AnimationLayer);
}

void PlayerIdleAttackState::Dispose() {
    _timer->TICK().Remove(Core::MakeDelegate<&PlayerIdleAttackState::OnTICK>(this));
}

bool PlayerIdleAttackState::IsJoystickTouched() const {
    return _gameView->Joystick && _gameView->Joystick->IsTouched;
}

void PlayerIdleAttackState::OnTICK() {
    TryToAttack();
    // The switch disposes this state; it stays alive until the tick's raise is over.
    if (IsJoystickTouched()) _player->SwitchToState(std::make_unique<PlayerWalkState>());
}

void PlayerIdleAttackState::TryToAttack() {
    // Runs before the held weapon is read below, so a weapon swapped in now can fire in this same
    // tick.
    FindLoadedWeapon();
    ReloadWeapons();
    UpdateHealthBarPosition();
    Domain::WeaponModel* w = _player->Model.Weapon;
    if (!w || w->RoundsLeft <= 0) return;
    const float now = Engine::Time::GameTime();
    if (!(now > w->NextShotTime)) return;
    // A failed attempt costs neither a round nor the delay, so it is repeated on the next tick.
    if (!ProcessFire(*w)) return;
    // Counted from the actual shot: fired at 10.0 with a FireRate of 0.5, the weapon is ready on
    // the first tick after 10.5, and a late tick is not made up for.
    w->NextShotTime = now + w->FireRate;
    w->RoundsLeft -= 1;
    w->SetChanged();
    // The last round starts the reload by setting the time that ReloadWeapons counts down.
    if (w->RoundsLeft == 0) w->ReloadTimeElapsed = w->LvlConfig.ReloadTime;
}

bool PlayerIdleAttackState::IsOnScreen(glm::vec2 pointOnScreen) {
    return pointOnScreen.x >= 0 && pointOnScreen.x <= static_cast<float>(Engine::Screen::Width()) &&
           pointOnScreen.y >= 0 && pointOnScreen.y <= static_cast<float>(Engine::Screen::Height());
}

bool PlayerIdleAttackState::ProcessFire(Domain::WeaponModel& weaponModel) {
    // Only this one enemy is considered: if it is off screen, no other is tried in this tick.
    Enemy::EnemyController* target =
        _gameManager->FindNearestEnemy({weaponModel.MinRange, weaponModel.MaxRange});
    Enemy::EnemyView* targetView = target ? target->View() : nullptr;
    PlayerView* view = _player->View();
    if (!targetView || !view) return false;

    const glm::vec3 targetPosition = targetView->Position();
    CameraController* rig = _gameView->CameraController;
    Engine::Camera* camera = rig ? rig->Camera() : nullptr;
    if (!camera) return false;
    const glm::vec3 screen = camera->WorldToScreenPoint(targetPosition);
    // A point behind the camera projects mirrored; it is not on screen either.
    if (screen.z < 0 || !IsOnScreen({screen.x, screen.y})) return false;

    // With the joystick touched, both the turn and the facing check are skipped, so the last
    // attempt before walking can fire whichever way the character faces.
    if (!IsJoystickTouched()) {
        glm::vec3 dir = targetPosition - view->Position();
        dir = glm::length(dir) > kZeroLength ? glm::normalize(dir) : glm::vec3(0.0f);
        _targetRotation = Engine::Rotation::LookRotation(dir);
        Engine::Transform& root = view->GetTransform();
        root.SetRotation(Engine::Rotation::RotateTowards(root.GetRotation(), _targetRotation,
                                                         _rotateSpeed * Engine::Time::DeltaTime()));
        // Measured after the turn, so the final turn and the shot can share a tick. With a step of
        // 7 degrees, an enemy 5 degrees off is faced and shot at once, while one 20 degrees off
        // leaves 13 and waits.
        if (Engine::Rotation::Angle(root.GetRotation(), _targetRotation) > kFacedDegrees) return false;
    }

    if (Weapon::WeaponView* weaponView = _player->WeaponView()) {
        if (weaponView->MuzzleFlash()) weaponView->MuzzleFlash()->Play(true);
        if (weaponView->Sound() && weaponView->FireClip())
            weaponView->Sound()->PlayOneShot(weaponView->FireClip());
        view->Attack(weaponModel.AnimationLayer);
        _player->FireAttack(weaponView->BulletNode(), target, &weaponModel);
    } else {
        // Without a WeaponView there is no flash, sound or muzzle node, but the shot is still
        // announced and counted.
        view->Attack(weaponModel.AnimationLayer);
        _player->FireAttack(nullptr, target, &weaponModel);
    }
    return true;
}

}  // namespace Game::Level::Player
