#pragma once
// What the standing and the walking character share: empty weapons reload in the background,
// an empty held weapon is swapped for the first loaded one (with one reload sound per state),
// and the health bar leans toward the camera.

#include "game/level/player/PlayerState.h"

namespace Game::Level::Player {

class PlayerWeaponReloadState : public PlayerState {
protected:
    // Every empty weapon of the loadout counts down its reload by the frame time.
    void ReloadWeapons();
    // With the held weapon empty: the reload sound (once per state), then the first loaded one.
    void FindLoadedWeapon();
    void UpdateHealthBarPosition();

    bool _isPlay = false;
};

}  // namespace Game::Level::Player
