#pragma once
// The character the menu's shop windows show and equip: a model of the selected character
// holding the first loadout weapon, and one weapon model per filled loadout cell. Built by the
// menu state from the root context, where MenuManager is already installed.

#include "game/core/Context.h"
#include "game/domain/PlayerModel.h"
#include "game/domain/WeaponModel.h"

#include <memory>
#include <vector>

namespace Game {
class MenuManager;
}
namespace Game::Config {
class GameConfig;
struct PlayerConfig;
}  // namespace Game::Config

namespace Game::UI::Hud {

class PlayerMenuController {
public:
    // Fails when the context lacks MenuManager or GameConfig, or the loadout has no filled cell.
    PlayerMenuController(const Game::Config::PlayerConfig& playerConfig, const Injection::Context& context);
    ~PlayerMenuController();
    PlayerMenuController(const PlayerMenuController&) = delete;
    PlayerMenuController& operator=(const PlayerMenuController&) = delete;

    // Empties Weapons.
    void Dispose();

    std::unique_ptr<Domain::PlayerModel> Model;
    // One per filled loadout cell, in cell order.
    std::vector<std::unique_ptr<Domain::WeaponModel>> Weapons;

private:
    MenuManager* _menuManager;
    Game::Config::GameConfig* _gameConfig;
    // The weapon Model holds: a separate model of the first loadout weapon's type.
    std::unique_ptr<Domain::WeaponModel> _previewWeapon;
};

}  // namespace Game::UI::Hud
