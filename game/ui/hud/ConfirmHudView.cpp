/*
 * Hands each of the question's keys to its localized label, skipping any label that is not set.
 */
#include "game/ui/hud/ConfirmHudView.h"

#include "engine/ui/LocalizedText.h"

namespace Game::UI::Hud {

void ConfirmHudView::SetWords(const Words& words) {
    if (_title) _title->SetKey(words.Title);
    if (_info) _info->SetKey(words.Info);
    if (_confirmLabel) _confirmLabel->SetKey(words.Confirm);
    if (_cancelLabel) _cancelLabel->SetKey(words.Cancel);
}

}  // namespace Game::UI::Hud
