/*
 * Connects the window's two buttons while a question is shown and disconnects them when it is
 * hidden. Both buttons go through Close.
 */
#include "game/ui/hud/ConfirmHudMediator.h"

#include "engine/ui/Button.h"

namespace Game::UI::Hud {

void ConfirmHudMediator::Show() {
    _open = true;
    _view->SetWords(Words());
    if (Engine::UI::Button* confirm = _view->ConfirmButton())
        _confirmListener = confirm->onClick.AddListener([this] {
            Close();
            OnConfirm();
        });
    if (Engine::UI::Button* cancel = _view->CancelButton())
        _cancelListener = cancel->onClick.AddListener([this] { Close(); });
}

void ConfirmHudMediator::Hide() {
    if (Engine::UI::Button* confirm = _view ? _view->ConfirmButton() : nullptr; confirm && _confirmListener)
        confirm->onClick.RemoveListener(_confirmListener);
    if (Engine::UI::Button* cancel = _view ? _view->CancelButton() : nullptr; cancel && _cancelListener)
        cancel->onClick.RemoveListener(_cancelListener);
    // Zeroed ids make a second Hide skip the removal.
    _confirmListener = _cancelListener = 0;
    if (_open) {
        // Cleared before OnClosed, so a Hide called from inside it cannot run it again.
        _open = false;
        OnClosed();
    }
}

// The window closes itself and stays recorded as the single HUD until the next one replaces it.
void ConfirmHudMediator::Close() { InternalHide(); }

}  // namespace Game::UI::Hud
