#pragma once
// "Reset progress?": asked by the settings panel's reset button, naming what goes. Going ahead
// deletes the stored progress and loads the game scene again, so the game starts over from
// start-up; the player's settings live in their own store and stay.

#include "game/core/Inject.h"
#include "game/ui/GameFlow.h"
#include "game/ui/MenuManager.h"
#include "game/ui/hud/ConfirmHudMediator.h"

namespace Game {
class MenuManager;
}

namespace Game::UI::Hud {

class ResetProgressHudMediator : public ConfirmHudMediator {
public:
    static ConfirmHudView::Words Question();

protected:
    ConfirmHudView::Words Words() const override;
    void OnConfirm() override;

    Injection::Inject<Game::MenuManager> _menuManager = nullptr;
    Injection::Inject<Game::UI::IGameFlow> _flow = nullptr;
    INJECTION_POINTS(ConfirmHudMediator, &ResetProgressHudMediator::_menuManager,
                     &ResetProgressHudMediator::_flow)
};

}  // namespace Game::UI::Hud
