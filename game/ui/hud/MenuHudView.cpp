#include "game/ui/hud/MenuHudView.h"

#include "engine/ui/Text.h"

#include <string>

namespace Game::UI::Hud {

void MenuHudView::OnModelChanged(Domain::GameModel& model) {
    if (_cashText) _cashText->SetText(std::to_string(model.Cash));
    if (_enemiesKilledText) _enemiesKilledText->SetText(std::to_string(model.Enemies));
}

}  // namespace Game::UI::Hud
