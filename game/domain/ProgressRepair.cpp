/*
 * Checks a loaded record against the configuration and corrects it in place: first the character,
 * then the loadout, then the counters. Each correction passes its text to one lambda, and the
 * joined text becomes both the log line and the return value. Cells are checked before the loadout
 * as a whole, because clearing an unknown weapon can leave nothing filled.
 */
#include "game/domain/ProgressRepair.h"

#include "game/config/GameConfig.h"
#include "game/domain/GameModel.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <utility>

namespace Game::Domain {

std::string ProgressRepair::Apply(GameModel& model, const Config::GameConfig& config) {
    std::string repairs;
    auto note = [&](const std::string& text) {
        repairs += repairs.empty() ? "" : "; ";
        repairs += text;
    };

    if (!config.PlayersMap.contains(model.SelectedPlayer)) {
        note("character " + std::to_string(model.SelectedPlayer) + " is not configured (" +
             std::to_string(config.Players.size()) + " characters), character 0 selected");
        // Assigned after the note, so the text still names the rejected number.
        model.SelectedPlayer = 0;
    }
    for (std::size_t cell = 0; cell < model.SelectedWeapons.size(); ++cell) {
        const int weapon = model.SelectedWeapons[cell];
        if (weapon == GameModel::kEmptyCell || config.WeaponsMap.contains(weapon)) continue;
        note("loadout cell " + std::to_string(cell) + " names weapon " + std::to_string(weapon) +
             ", which is not configured, now empty");
        model.SelectedWeapons[cell] = GameModel::kEmptyCell;
    }
    // With weapon 7 not configured, {7,-1,-1,-1} is all -1 by now and ends as {0,-1,-1,-1}.
    const bool anyFilled = std::any_of(model.SelectedWeapons.begin(), model.SelectedWeapons.end(),
                                       [](int weapon) { return weapon != GameModel::kEmptyCell; });
    if (!anyFilled) {
        note("the loadout was empty, weapon 0 put into cell 0");
        model.SelectedWeapons[0] = 0;
    }

    // Counters only ever grow: a negative one was written by a build whose sums wrapped (it
    // locked every level), or edited in. It starts again from nothing.
    for (auto [counter, name] : {std::pair{&model.Cash, "cash"}, std::pair{&model.Enemies, "kills"}}) {
        // The pairs hold pointers, so the reset reaches the model and not a copy.
        if (*counter >= 0) continue;
        note(std::string(name) + " " + std::to_string(*counter) + " is negative, now 0");
        *counter = 0;
    }

    if (!repairs.empty()) Engine::Log::Warning("GameModel: stored progress repaired: " + repairs);
    return repairs;
}

}  // namespace Game::Domain
