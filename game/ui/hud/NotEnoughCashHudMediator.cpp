#include "game/ui/hud/NotEnoughCashHudMediator.h"

#include "game/core/Delegate.h"
#include "game/managers/HudManager.h"
#include "game/ui/hud/MenuController.h"

namespace Game::UI::Hud {

namespace {
using Click = Game::Core::Delegate<void()>;
}

void NotEnoughCashHudMediator::Show() {
    _view->CLICK_CLOSE += Click::Bind<&NotEnoughCashHudMediator::OnClickClose>(this);
    _view->CLICK_ADD_CASH += Click::Bind<&NotEnoughCashHudMediator::OnClickAddCash>(this);
}

void NotEnoughCashHudMediator::Hide() {
    _view->CLICK_CLOSE -= Click::Bind<&NotEnoughCashHudMediator::OnClickClose>(this);
    _view->CLICK_ADD_CASH -= Click::Bind<&NotEnoughCashHudMediator::OnClickAddCash>(this);
}

// The open single HUD is this prompt: hiding it frees the mediator on the next frame, not now.
void NotEnoughCashHudMediator::OnClickClose() { _hudManager->HideSingle(); }

void NotEnoughCashHudMediator::OnClickAddCash() {
    if (_hudManager->MainMenuController) _hudManager->MainMenuController->ShowHud(_hud);
    _hudManager->HideSingle();
}

}  // namespace Game::UI::Hud
