#pragma once
// Makes stored progress fit the configuration it is played with, so that the game opens even
// when the progress names a character or weapon the configuration no longer has (an update
// removed it, or the store was edited). The menu and the level run apply it right after
// GameModel::Load:
//
//   GameModel model = GameModel::Load(config);
//   ProgressRepair::Apply(model, config);
//
// Repairs, in memory only (the stored document is rewritten by the next ordinary Save):
//  - a SelectedPlayer outside the configured characters reads as 0;
//  - a loadout cell naming a weapon outside the configured ones reads as empty (-1);
//  - a loadout with no filled cell gets weapon 0 in cell 0;
//  - negative cash or kills (a sum that wrapped in an older build) read as 0.
// One warning line lists what was repaired; nothing is logged when nothing needed it.

#include <string>

namespace Game::Config {
class GameConfig;
}

namespace Game::Domain {

class GameModel;

class ProgressRepair {
public:
    // Returns what was repaired ("" when nothing was), as written to the log.
    static std::string Apply(GameModel& model, const Config::GameConfig& config);
};

}  // namespace Game::Domain
