/*
 * Stops the game clock while the question is open, reports a lost game to the manager on confirm
 * and restores the clock on close.
 */
#include "game/ui/hud/LeaveLevelHudMediator.h"

#include "engine/runtime/Time.h"
#include "game/level/GameManager.h"

namespace Game::UI::Hud {

void LeaveLevelHudMediator::Show() {
    // Read before the stop. Opened over the pause window this is 0, so closing leaves the level
    // paused.
    _timeScale = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(0.0f);
    ConfirmHudMediator::Show();
}

ConfirmHudView::Words LeaveLevelHudMediator::Words() const {
    return {"Leave the level?", "It counts as lost: you keep the cash and kills earned so far.", "Leave",
            "Keep playing"};
}

void LeaveLevelHudMediator::OnClosed() { Engine::Time::SetTimeScale(_timeScale); }

void LeaveLevelHudMediator::OnConfirm() { _gameManager->FireGameOver(false); }

}  // namespace Game::UI::Hud
