/*
 * Links the level view and the game manager to the play HUD: elapsed-time events become the time
 * text, and a leave click ends the level through FireGameOver. Show and Hide must be paired, since
 * Hide removes the same two delegates that Show adds.
 */
#include "game/ui/hud/GamePlayHudMediator.h"

#include "game/core/Delegate.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"

namespace Game::UI::Hud {

using Game::Core::MakeDelegate;

void GamePlayHudMediator::Show() {
    _levelView->ON_TIME_ELAPSED += MakeDelegate<&GamePlayHudMediator::OnTimeElapsed>(this);
    _view->CLICK_LEAVE += MakeDelegate<&GamePlayHudMediator::OnClickLeave>(this);
    // The level's full length until the first tick tells the time.
    _view->UpdateLvlTimeText(_levelView->Duration());
}

void GamePlayHudMediator::Hide() {
    // The method and object are the same as in Show, because they identify the subscription to
    // remove.
    _levelView->ON_TIME_ELAPSED -= MakeDelegate<&GamePlayHudMediator::OnTimeElapsed>(this);
    _view->CLICK_LEAVE -= MakeDelegate<&GamePlayHudMediator::OnClickLeave>(this);
}

void GamePlayHudMediator::OnTimeElapsed(float time) { _view->UpdateLvlTimeText(time); }

void GamePlayHudMediator::OnClickLeave() { _gameManager->FireGameOver(false); }

}  // namespace Game::UI::Hud
