#pragma once
// One character of the game, as authored in GameConfig "Players" (shop order).

#include "game/config/ImageRef.h"
#include "game/config/PrefabRef.h"

#include <string>

namespace Game::Config {

struct PlayerConfig {
    // Not authored: Init writes the record's position in Players. Identity of the character in
    // PlayersMap, GameModel.SelectedPlayer and the stored "<Type>Player" ownership key.
    int Type = 0;
    // Owned without purchase (default of the stored ownership flag).
    bool AvailableByDefault = false;
    // Character template (a prefab of kind "character"): spawned at a level's origin and as the
    // menu preview.
    PrefabRef Prefab;
    // Name in the character shop slot.
    std::string Label;
    // Picture in the character shop slot.
    ImageRef Icon;
    // Purchase price in cash, >= 0.
    int Price = 0;
    // Health (and nominal health) when a level starts, > 0.
    int Health = 0;
};

}  // namespace Game::Config
