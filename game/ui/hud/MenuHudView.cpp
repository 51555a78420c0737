/*
 * Writes the model's cash and kill count as digit-grouped text, skipping a label that is not set.
 */
#include "game/ui/hud/MenuHudView.h"

#include "engine/ui/Text.h"
#include "game/ui/NumberText.h"

#include <string>

namespace Game::UI::Hud {

void MenuHudView::OnModelChanged(Domain::GameModel& model) {
    if (_cashText) _cashText->SetText(Game::UI::GroupDigits(model.Cash));
    if (_enemiesKilledText) _enemiesKilledText->SetText(Game::UI::GroupDigits(model.Enemies));
}

}  // namespace Game::UI::Hud
