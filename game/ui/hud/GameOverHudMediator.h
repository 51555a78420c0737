#pragma once
// The game-over window's logic: shows the result and the level's earnings, has the progress
// service bank them into the stored totals (won, lost or left alike), and its button goes back
// to the menu. The play state shows it once per level and releases it when the level is left.

#include "game/core/Inject.h"
#include "game/core/ui/Mediator.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"
#include "game/ui/GameFlow.h"
#include "game/ui/hud/GameOverHudView.h"

namespace Game {
class GameManager;
}
namespace Game::Level {
class LevelView;
}

namespace Game::UI::Hud {

class GameOverHudMediator : public Game::Core::UI::Mediator<GameOverHudView> {
public:
    explicit GameOverHudMediator(bool isWin) : _isWin(isWin) {}

    bool IsWin() const { return _isWin; }

protected:
    void Show() override;
    void Hide() override;

    Injection::Inject<Game::UI::IGameFlow> _flow = nullptr;
    Injection::Inject<Game::Level::LevelView> _levelView = nullptr;
    Injection::Inject<Game::GameManager> _gameManager = nullptr;
    INJECTION_POINTS(Mediator<GameOverHudView>, &GameOverHudMediator::_flow, &GameOverHudMediator::_levelView,
                     &GameOverHudMediator::_gameManager)

private:
    void OnClickBackToMenu();

    int _cashLvl = 0;
    int _enemiesLvl = 0;
    bool _isWin = false;
    int _clickListener = 0;
};

}  // namespace Game::UI::Hud
