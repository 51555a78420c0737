#pragma once
// "Leave the level?": asked by the play HUD's and the pause window's leave buttons. The level
// stands still while it asks (time scale 0, the earlier scale back when it closes); leaving ends
// the level as a loss through the manager, which opens the game-over window and saves the level's
// earnings once.

#include "game/core/Inject.h"
#include "game/level/GameManager.h"
#include "game/ui/hud/ConfirmHudMediator.h"

namespace Game {
class GameManager;
}

namespace Game::UI::Hud {

class LeaveLevelHudMediator : public ConfirmHudMediator {
protected:
    void Show() override;
    ConfirmHudView::Words Words() const override;
    void OnConfirm() override;
    void OnClosed() override;

    Injection::Inject<Game::GameManager> _gameManager = nullptr;
    INJECTION_POINTS(ConfirmHudMediator, &LeaveLevelHudMediator::_gameManager)

private:
    float _timeScale = 1.0f;
};

}  // namespace Game::UI::Hud
