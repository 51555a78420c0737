#pragma once
// Drives the weapon switcher during a level: a slot for each weapon of the character's loadout,
// in loadout order, each drawing its weapon model; a tap on a slot takes that weapon into hand.

#include "game/core/Inject.h"
#include "game/core/ui/Mediator.h"
#include "game/level/GameManager.h"
#include "game/ui/hud/WeaponSwitcherHudView.h"

#include <vector>

namespace Game::Domain {
class WeaponModel;
}

namespace Game::UI::Hud {

class WeaponSwitcherHudMediator : public Game::Core::UI::Mediator<WeaponSwitcherHudView> {
protected:
    void Show() override;
    void Hide() override;

    Injection::Inject<GameManager> _gameManager = nullptr;
    INJECTION_POINTS(Game::Core::UI::Mediator<WeaponSwitcherHudView>,
                     &WeaponSwitcherHudMediator::_gameManager)

private:
    void InsantiateSlots();
    void OnSlotClick(Domain::WeaponModel* model);

    std::vector<Domain::WeaponModel*> _models;
};

}  // namespace Game::UI::Hud
