#include "game/ui/hud/GamePlayHudMediator.h"

#include "game/core/Delegate.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"
#include "game/managers/HudManager.h"
#include "game/ui/hud/LeaveLevelHudMediator.h"
#include "game/ui/hud/PauseHudMediator.h"

namespace Game::UI::Hud {

using Game::Core::MakeDelegate;

void GamePlayHudMediator::Show() {
    _levelView->ON_TIME_ELAPSED += MakeDelegate<&GamePlayHudMediator::OnTimeElapsed>(this);
    _view->CLICK_LEAVE += MakeDelegate<&GamePlayHudMediator::OnClickLeave>(this);
    _view->CLICK_PAUSE += MakeDelegate<&GamePlayHudMediator::OnClickPause>(this);
    // The level's full length until the first tick tells the time.
    _view->UpdateLvlTimeText(_levelView->Duration());
}

void GamePlayHudMediator::Hide() {
    _levelView->ON_TIME_ELAPSED -= MakeDelegate<&GamePlayHudMediator::OnTimeElapsed>(this);
    _view->CLICK_LEAVE -= MakeDelegate<&GamePlayHudMediator::OnClickLeave>(this);
    _view->CLICK_PAUSE -= MakeDelegate<&GamePlayHudMediator::OnClickPause>(this);
}

void GamePlayHudMediator::OnTimeElapsed(float time) { _view->UpdateLvlTimeText(time); }

// Leaving cannot be undone and the button sits where a thumb rests: it asks first.
void GamePlayHudMediator::OnClickLeave() { _hudManager->ShowSingle<LeaveLevelHudMediator>(); }

void GamePlayHudMediator::OnClickPause() { _hudManager->ShowAdditional<PauseHudMediator>(); }

}  // namespace Game::UI::Hud
