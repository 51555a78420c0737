#pragma once
// Shows the menu's progress in the counters view.

#include "game/core/ui/Mediator.h"
#include "game/ui/MenuManager.h"
#include "game/ui/hud/MenuHudView.h"

namespace Game {
class MenuManager;
}

namespace Game::UI::Hud {

class MenuHudMediator : public Game::Core::UI::Mediator<MenuHudView> {
protected:
    void Show() override;
    // The view lets go of the model: the menu's progress goes with the menu visit.
    void Hide() override;

    Injection::Inject<MenuManager> _menuManager = nullptr;
    INJECTION_POINTS(Game::Core::UI::Mediator<MenuHudView>, &MenuHudMediator::_menuManager)
};

}  // namespace Game::UI::Hud
