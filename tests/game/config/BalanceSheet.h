#pragma once
// The figures of assets/BALANCE.md, computed from the configuration so that the sheet can be
// checked against the data it describes (and rewritten when the data changes).

#include "game/config/EnemyConfig.h"
#include "game/config/GameConfig.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Balance {

// Which enemy kinds a level's scene spawns: regular kinds drawn uniformly, and the kind
// released by enemies that release sub-enemies. An input of the sheet, written by hand.
struct LevelMix {
    std::string Level;
    std::vector<std::string> Regular;
    std::string Sub;
};

// Reads the "Enemy mix" table of the sheet. Throws std::runtime_error when it is missing.
std::vector<LevelMix> ReadMix(std::string_view sheet);

// The generated part of the sheet (markdown tables), for the configuration, its enemy kinds by
// name and the level mixes.
std::string Render(const Game::Config::GameConfig& config,
                   const std::map<std::string, Game::Config::EnemyConfig>& enemies,
                   const std::vector<LevelMix>& mix);

// Chance that one bullet hits an aim point at `distance`, with the spread of `accuracy`
// degrees on both axes and the frame step of `speed` at 60 frames per second.
double HitChance(double distance, double accuracy, double speed);

inline constexpr std::string_view kBegin = "<!-- BEGIN GENERATED";
inline constexpr std::string_view kEnd = "<!-- END GENERATED -->";

}  // namespace Balance
