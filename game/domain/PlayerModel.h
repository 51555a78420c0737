#pragma once
// One character at run time: in a level the one being played (with the weapon in its hand), in
// the menu each character-shop slot and the preview.

#include "game/config/ImageRef.h"
#include "game/config/PlayerConfig.h"
#include "game/config/PrefabRef.h"
#include "game/domain/HealthBarModel.h"

#include <string>

namespace Game::Domain {

class WeaponModel;

class PlayerModel : public HealthBarModel {
public:
    int Type = 0;
    Config::PrefabRef Prefab;
    std::string Label;
    Config::ImageRef Icon;
    int Price = 0;
    // Owned; set by the character shop from the store.
    bool IsAvailable = false;
    // The slot last clicked in the character shop.
    bool IsClicked = false;
    // The character chosen for play.
    bool IsSelected = false;
    // The weapon held: in a level the active weapon, in the menu the preview's weapon. Not owned
    // here; the level's controller or the menu keeps the weapon models alive.
    WeaponModel* Weapon = nullptr;

    // Full health from the configuration, an opaque green bar.
    explicit PlayerModel(const Config::PlayerConfig& config);
};

}  // namespace Game::Domain
