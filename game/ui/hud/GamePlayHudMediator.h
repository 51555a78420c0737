#pragma once
// The play HUD's logic: the level view's remaining time into the view each frame, and the leave
// button ends the level as a loss.

#include "game/core/Inject.h"
#include "game/core/ui/Mediator.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"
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
    INJECTION_POINTS(Mediator<GamePlayHudView>, &GamePlayHudMediator::_levelView,
                     &GamePlayHudMediator::_gameManager)

private:
    void OnTimeElapsed(float time);
    void OnClickLeave();
};

}  // namespace Game::UI::Hud
