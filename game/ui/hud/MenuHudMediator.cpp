/*
 * Lends the menu manager's model to the counters view while shown; hiding clears it only if the
 * view still holds that model.
 */
#include "game/ui/hud/MenuHudMediator.h"

#include "game/ui/MenuManager.h"

namespace Game::UI::Hud {

void MenuHudMediator::Show() { _view->SetModel(&_menuManager->Model); }

void MenuHudMediator::Hide() {
    if (_view->Model() == &_menuManager->Model) _view->SetModel(nullptr);
}

}  // namespace Game::UI::Hud
