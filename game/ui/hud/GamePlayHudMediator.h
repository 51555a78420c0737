#pragma once
// The play HUD's logic: the level view's remaining time into the view each frame; the leave
// button asks whether to leave (a loss), the pause button opens the pause window.

#include "game/core/Inject.h"
#include "game/core/ui/Mediator.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"
#include "game/managers/HudManager.h"
#include "game/ui/hud/GamePlayHudView.h"

namespace Game {
class GameManager;
}
namespace Game::Level {
class LevelView;
}

namespace Game::UI::Hud {

class GamePlayHudMediator : public Game::Core::UI::Mediator<GamePlayHudView> {
protected:
    void Show() override;
    void Hide() override;

    Injection::Inject<Game::Level::LevelView> _levelView = nullptr;
    Injection::Inject<Game::GameManager> _gameManager = nullptr;
    Injection::Inject<Game::Managers::HudManager> _hudManager = nullptr;
    INJECTION_POINTS(Mediator<GamePlayHudView>, &GamePlayHudMediator::_levelView,
                     &GamePlayHudMediator::_gameManager, &GamePlayHudMediator::_hudManager)

private:
    void OnTimeElapsed(float time);
    void OnClickLeave();
    void OnClickPause();
};

}  // namespace Game::UI::Hud
