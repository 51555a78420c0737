#include "game/ui/hud/GameOverHudMediator.h"

#include "engine/ui/Button.h"
#include "game/domain/ProgressService.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"

namespace Game::UI::Hud {

void GameOverHudMediator::Show() {
    _view->SetLevelIcon(_levelView->Icon());
    _view->SetLvlResultText(_isWin);
    Game::Domain::ProgressService& progress = _gameManager->Progress();
    const Game::Domain::ProgressService::LevelEarnings earned = progress.Earnings();
    _cashLvl = earned.Cash;
    _enemiesLvl = earned.Kills;
    _view->SetStats(_cashLvl, _enemiesLvl);
    progress.BankLevel();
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
