/*
 * Turns clicks on the prompt's two buttons into actions that its mediator subscribes to. Listeners
 * are added on enable and removed on disable by their stored ids, so repeated enabling does not
 * stack them up.
 */
#include "game/ui/hud/NotEnoughCashHudView.h"

#include "engine/ui/Button.h"
#include "game/core/ActionExtentions.h"

namespace Game::UI::Hud {

void NotEnoughCashHudView::OnEnable() {
    if (_closeButton) _closeListener = _closeButton->onClick.AddListener([this] { OnCloseButtonClick(); });
    if (_getCashButton)
        _getCashListener = _getCashButton->onClick.AddListener([this] { OnAddCashButtonClick(); });
}

void NotEnoughCashHudView::OnDisable() {
    if (_closeButton && _closeListener) _closeButton->onClick.RemoveListener(_closeListener);
    if (_getCashButton && _getCashListener) _getCashButton->onClick.RemoveListener(_getCashListener);
    // Zero means no listener, so a second disable removes nothing.
    _closeListener = _getCashListener = 0;
}

void NotEnoughCashHudView::OnCloseButtonClick() { Game::Core::ActionExtentions::SafeInvoke(CLICK_CLOSE); }

void NotEnoughCashHudView::OnAddCashButtonClick() {
    Game::Core::ActionExtentions::SafeInvoke(CLICK_ADD_CASH);
}

}  // namespace Game::UI::Hud
