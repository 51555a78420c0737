#include "game/ui/hud/GameOverHudMediator.h"

#include "engine/ui/Button.h"
#include "game/domain/Counters.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"

namespace Game::UI::Hud {

void GameOverHudMediator::Show() {
    _view->SetLevelIcon(_levelView->Icon());
    _view->SetLvlResultText(_isWin);
    Game::Domain::GameModel& model = _gameManager->Model;
    _cashLvl = model.CashLvl;
    _enemiesLvl = model.EnemiesLvl;
    _view->SetStats(_cashLvl, _enemiesLvl);
    Game::Domain::Counters::Add(model.Cash, _cashLvl);
    Game::Domain::Counters::Add(model.Enemies, _enemiesLvl);
    model.Save();
    if (Engine::UI::Button* button = _view->BackToMenuButton())
        _clickListener = button->onClick.AddListener([this] { OnClickBackToMenu(); });
}

void GameOverHudMediator::Hide() {
    if (Engine::UI::Button* button = _view ? _view->BackToMenuButton() : nullptr; button && _clickListener)
        button->onClick.RemoveListener(_clickListener);
    _clickListener = 0;
}

void GameOverHudMediator::OnClickBackToMenu() {
    // Leaving the level hides and releases this window (the play state's Dispose), so the
    // mediator is not touched after the switch.
    _flow->OpenMenu();
}

}  // namespace Game::UI::Hud
