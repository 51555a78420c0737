#pragma once
// One weapon at run time: its configuration, its upgrade level and ownership from the stored
// progress, and in a level its magazine and fire timing.
//
//   WeaponModel pistol(config.WeaponsMap.at(0), gameModel);   // level and ownership read now
//   if (pistol.IsCanFire()) { ...fire...; pistol.NextShotTime = now + pistol.FireRate; ... }
//   gameModel.SaveWeaponLvl(pistol.Type, pistol.LvlNext);      // the shop's upgrade
//   pistol.UpdateStats();
//   pistol.SetChanged();
//
// Levels is a copy of the configuration's levels (which never change after loading), and
// LvlConfig / LvlConfigNext are copies of entries of it.

#include "game/config/ImageRef.h"
#include "game/config/PrefabRef.h"
#include "game/config/WeaponConfig.h"
#include "game/config/WeaponLevelConfig.h"
#include "game/core/Observable.h"

#include <string>
#include <vector>

namespace Game::Domain {

class GameModel;

class WeaponModel : public ::Core::Observable {
public:
    int Type = 0;
    // Animator layer the holder's animations play on while this weapon is held.
    int AnimationLayer = 0;
    Config::PrefabRef Prefab;
    std::string Label;
    Config::ImageRef Icon;
    bool AvailableByDefault = false;
    int PricePurchase = 0;
    int BulletIndex = 0;
    float BulletSpeed = 0;
    int Rounds = 0;
    // Seconds between shots.
    float FireRate = 0;
    float MaxRange = 0;
    std::vector<Config::WeaponLevelConfig> Levels;
    // The weapon the character holds.
    bool IsActive = false;
    int RoundsLeft = 0;
    // Game time (seconds since start) up to which the weapon may not fire again.
    float NextShotTime = 0;
    // Seconds of reloading still to go while the magazine is empty; 0 when not reloading.
    float ReloadTimeElapsed = 0;
    // Owned.
    bool IsAvailable = false;
    // Highlighted in the weapon shop.
    bool IsHighlighted = false;
    // Current upgrade level: an index into Levels.
    int Lvl = 0;
    int LvlNext = 0;
    float MinRange = 0;
    // Stats in force and after the next upgrade (all zero when the model starts at the top;
    // after an upgrade to the top it keeps the former next level, now the current one).
    Config::WeaponLevelConfig LvlConfig;
    Config::WeaponLevelConfig LvlConfigNext;

    // `gameModel` gives the stored level and ownership; it must outlive this model.
    WeaponModel(const Config::WeaponConfig& config, GameModel& gameModel);

    // Reads the stored level (clamped to the configured levels) and ownership again. Does not
    // call SetChanged; its callers do.
    void UpdateStats();
    // At the last level: no further upgrade.
    bool IsUpgradedMax() const;
    // Rounds left and the engine's game time strictly past NextShotTime.
    bool IsCanFire() const;

private:
    GameModel* _gameModel;
};

}  // namespace Game::Domain
