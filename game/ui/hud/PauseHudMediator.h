#pragma once
// The pause window's logic: the game clock stops while it shows (time scale 0, the earlier
// scale back on hide), resume closes it, leave asks whether to leave (a loss) the same way as the
// play HUD's leave button.

#include "game/core/Inject.h"
#include "game/core/ui/Mediator.h"
#include "game/level/GameManager.h"
#include "game/managers/HudManager.h"
#include "game/ui/hud/PauseHudView.h"

namespace Game {
class GameManager;
}

namespace Game::UI::Hud {

class PauseHudMediator : public Game::Core::UI::Mediator<PauseHudView> {
protected:
    void Show() override;
    void Hide() override;

    Injection::Inject<Game::GameManager> _gameManager = nullptr;
    Injection::Inject<Game::Managers::HudManager> _hudManager = nullptr;
    INJECTION_POINTS(Mediator<PauseHudView>, &PauseHudMediator::_gameManager, &PauseHudMediator::_hudManager)

private:
    void OnClickResume();
    void OnClickLeave();

    float _timeScale = 1.0f;
    int _resumeListener = 0;
    int _leaveListener = 0;
};

}  // namespace Game::UI::Hud
