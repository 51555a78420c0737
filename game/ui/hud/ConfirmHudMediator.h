#pragma once
// The logic every question of the confirmation window shares: its words into the view, the go-ahead
// button to the question's own step, the other button closes the window and changes nothing.
// Shown as the single HUD (HudManager::ShowSingle), so that a second question replaces the first.

#include "game/core/ui/Mediator.h"
#include "game/ui/hud/ConfirmHudView.h"

namespace Game::UI::Hud {

class ConfirmHudMediator : public Game::Core::UI::Mediator<ConfirmHudView> {
public:
    // Shown and not closed yet.
    bool IsOpen() const { return _open; }

protected:
    void Show() override;
    void Hide() override;

    // The question's words (keys of the locale tables).
    virtual ConfirmHudView::Words Words() const = 0;
    // What the go-ahead button does; the window is closed by then.
    virtual void OnConfirm() = 0;
    // Runs when the window closes either way (once, though Hide may run twice).
    virtual void OnClosed() {}

private:
    void Close();

    int _confirmListener = 0;
    int _cancelListener = 0;
    bool _open = false;
};

}  // namespace Game::UI::Hud
