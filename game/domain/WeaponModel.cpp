#include "game/domain/WeaponModel.h"

#include "game/domain/GameModel.h"

#include "engine/runtime/Time.h"

#include <algorithm>

namespace Game::Domain {

WeaponModel::WeaponModel(const Config::WeaponConfig& config, GameModel& gameModel)
    : Type(config.Type),
      AnimationLayer(config.AnimLayerIndex),
      Prefab(config.Prefab),
      Label(config.Label),
      Icon(config.Icon),
      AvailableByDefault(config.AvailableByDefault),
      PricePurchase(config.PricePurchase),
      BulletIndex(config.BulletIndex),
      BulletSpeed(config.BulletSpeed),
      Rounds(config.Rounds),
      FireRate(config.FireRate),
      MaxRange(config.MaxRange),
      Levels(config.Levels),
      RoundsLeft(config.Rounds),
      MinRange(config.MinRange),
      LvlConfigNext{},
      _gameModel(&gameModel) {
    UpdateStats();
}

void WeaponModel::UpdateStats() {
    const int count = static_cast<int>(Levels.size());
    // A stored level below 0 (an edited store) reads as level 0 rather than indexing before
    // the array; past the top reads as the top.
    Lvl = std::clamp(_gameModel->LoadWeaponLvl(Type), 0, std::max(count - 1, 0));
    LvlNext = Lvl + 1;
    // The configuration guarantees at least one level; a model built from an unchecked record
    // without levels keeps all-zero stats instead of reading past the array.
    LvlConfig = count > 0 ? Levels[Lvl] : Config::WeaponLevelConfig{};
    IsAvailable = _gameModel->LoadWeaponIsAvailable(Type, AvailableByDefault);
    if (LvlNext < count) LvlConfigNext = Levels[LvlNext];
}

bool WeaponModel::IsUpgradedMax() const { return LvlNext >= static_cast<int>(Levels.size()); }

bool WeaponModel::IsCanFire() const { return RoundsLeft > 0 && Engine::Time::GameTime() > NextShotTime; }

}  // namespace Game::Domain
