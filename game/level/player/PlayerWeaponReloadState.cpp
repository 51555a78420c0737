/*
 * Helpers for a derived state's tick, working on the loadout held by _player. RoundsLeft links
 * them: ReloadWeapons refills a weapon at 0 when its countdown ends, and FindLoadedWeapon picks
 * among those above 0.
 */
#include "game/level/player/PlayerWeaponReloadState.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "game/level/healthbar/HealthBarView.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerView.h"
#include "game/level/weapon/WeaponView.h"

namespace Game::Level::Player {

void PlayerWeaponReloadState::ReloadWeapons() {
    const float dt = Engine::Time::DeltaTime();
    for (const auto& weapon : _player->Weapons) {
        if (weapon->RoundsLeft != 0) continue;
        // Counts down despite its name: it holds the seconds still to wait, and the magazine is
        // refilled in one go when they run out.
        weapon->ReloadTimeElapsed -= dt;
        if (weapon->ReloadTimeElapsed <= 0) {
            weapon->ReloadTimeElapsed = 0;
            weapon->RoundsLeft = weapon->Rounds;
        }
        weapon->SetChanged();
    }
}

void PlayerWeaponReloadState::FindLoadedWeapon() {
    Domain::WeaponModel* held = _player->Model.Weapon;
    if (!held || held->RoundsLeft > 0) return;
    // Set even if no sound could be played, so the later ticks of this state don't try again.
    if (!_isPlay) {
        Weapon::WeaponView* weaponView = _player->WeaponView();
        if (weaponView && weaponView->Sound() && weaponView->ReloadClip())
            weaponView->Sound()->PlayOneShot(weaponView->ReloadClip());
        _isPlay = true;
    }
    // Loadout order decides. With no weapon loaded the empty one stays held, and the search
    // repeats on the next call.
    for (const auto& weapon : _player->Weapons) {
        if (weapon->RoundsLeft > 0) {
            _player->SetActiveWeapon(weapon.get());
            return;
        }
    }
}

void PlayerWeaponReloadState::UpdateHealthBarPosition() {
    PlayerView* view = _player->View();
    Engine::Camera* camera = Engine::Camera::Main();
    if (!view || !view->HealthBar() || !camera) return;
    Engine::Transform& bar = view->HealthBar()->GetTransform();
    const glm::vec3 from = bar.GetPosition();
    const glm::vec3 eye = camera->GetTransform().GetPosition();
    // Taking the bar's own x leaves no sideways part in the direction, so the bar only pitches
    // toward the camera and doesn't turn left or right.
    const glm::vec3 toward(from.x, eye.y, eye.z);
    bar.SetRotation(Engine::Rotation::LookRotation(toward - from));
}

}  // namespace Game::Level::Player
