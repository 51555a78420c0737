#pragma once
// One weapon of the game, as authored in GameConfig "Weapons" (shop order).

#include "game/config/ImageRef.h"
#include "game/config/PrefabRef.h"
#include "game/config/WeaponLevelConfig.h"

#include <string>
#include <vector>

namespace Game::Config {

struct WeaponConfig {
    // Not authored: Init writes the record's position in Weapons. Identity of the weapon in
    // WeaponsMap, the loadout cells and the stored "<Type>Weapon" / "<Type>Lvl" keys.
    int Type = 0;
    // Owned without purchase (default of the stored ownership flag).
    bool AvailableByDefault = false;
    // Weapon template (a prefab of kind "weapon"): attached under the character's weapon node.
    PrefabRef Prefab;
    // Name in shop and switcher slots.
    std::string Label;
    // Picture in shop and switcher slots.
    ImageRef Icon;
    // Purchase price in cash.
    int PricePurchase = 0;
    // Animator layer the holder's idle, walk and attack play on: 0 one-handed, 1 two-handed.
    int AnimLayerIndex = 0;
    // Bullet pool of the weapon module this weapon fires from (0 BulletRound, 1 BulletTracer).
    int BulletIndex = 0;
    // Bullet flight speed, world units per second. Bullets live 2 s and hit within 0.5 of the
    // aim point, tested once per frame: keep it under ~40 so a bullet never steps past a target.
    float BulletSpeed = 0;
    // Nearest horizontal distance at which an enemy can be targeted, world units.
    float MinRange = 0;
    // Farthest horizontal distance at which an enemy can be targeted, world units.
    float MaxRange = 0;
    // Seconds between two shots.
    float FireRate = 0;
    // Magazine size: shots before a reload.
    int Rounds = 0;
    // Upgrade levels, at least one.
    std::vector<WeaponLevelConfig> Levels;
};

}  // namespace Game::Config
