/*
 * Builds the menu's preview character and its weapon models from the loadout held by the menu
 * manager, so that manager and its loadout must be ready before construction.
 */
#include "game/ui/hud/PlayerMenuController.h"

#include "game/config/GameConfig.h"
#include "game/ui/MenuManager.h"

#include <stdexcept>

namespace Game::UI::Hud {

PlayerMenuController::PlayerMenuController(const Game::Config::PlayerConfig& playerConfig,
                                           const Injection::Context& context)
    : _menuManager(context.Get<MenuManager>()), _gameConfig(context.Get<Game::Config::GameConfig>()) {
    Model = std::make_unique<Domain::PlayerModel>(playerConfig);
    for (int entry : _menuManager->Model.SelectedWeapons) {
        if (entry == Domain::GameModel::kEmptyCell) continue;
        Weapons.push_back(
            std::make_unique<Domain::WeaponModel>(_gameConfig->WeaponsMap.at(entry), _menuManager->Model));
    }
    // Checked before the preview weapon is made, because Weapons.front() on an empty vector is
    // undefined behaviour.
    if (Weapons.empty()) {
        throw std::logic_error("PlayerMenuController: the loadout has no filled cell");
    }
    _previewWeapon = std::make_unique<Domain::WeaponModel>(_gameConfig->WeaponsMap.at(Weapons.front()->Type),
                                                           _menuManager->Model);
    Model->Weapon = _previewWeapon.get();
}

PlayerMenuController::~PlayerMenuController() = default;

// Model's weapon stays valid after this, since Model->Weapon points to _previewWeapon and not into
// Weapons.
void PlayerMenuController::Dispose() { Weapons.clear(); }

}  // namespace Game::UI::Hud
