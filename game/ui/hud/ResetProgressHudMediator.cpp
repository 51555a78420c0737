/*
 * Supplies the reset question's words and carries out the confirmed reset.
 */
#include "game/ui/hud/ResetProgressHudMediator.h"

#include "game/domain/ProgressService.h"
#include "game/ui/MenuManager.h"

namespace Game::UI::Hud {

ConfirmHudView::Words ResetProgressHudMediator::Words() const { return Question(); }

ConfirmHudView::Words ResetProgressHudMediator::Question() {
    return {
        "Reset progress?",
        "All cash and kills, every survivor and gun bought, every upgrade and the loadout go. Settings stay.",
        "Reset", "Cancel"};
}

void ResetProgressHudMediator::OnConfirm() {
    // The reset precedes the reload, so that the new scene does not start from the old progress.
    _menuManager->Progress().Reset();
    _flow->ReloadGameScene();
}

}  // namespace Game::UI::Hud
