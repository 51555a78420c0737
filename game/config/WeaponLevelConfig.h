#pragma once
// One upgrade level of a weapon (GameConfig "Weapons"/n/"Levels"); position 0 is owned without
// any upgrade.

namespace Game::Config {

struct WeaponLevelConfig {
    // Cash paid to reach this level from the one before; never read at position 0.
    int PriceUpgrade = 0;
    // Health one bullet takes from an enemy.
    int Damage = 0;
    // Seconds to refill an empty magazine.
    float ReloadTime = 0;
    // Spread in degrees: each bullet's pitch and yaw are offset by r x Accuracy, r uniform in
    // [-1, 1]. 0 is a perfect shot; larger is less accurate.
    float Accuracy = 0;

    bool operator==(const WeaponLevelConfig&) const = default;
};

}  // namespace Game::Config
