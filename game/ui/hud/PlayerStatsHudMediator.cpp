/*
 * Feeds the level's player model and counters to the HUD view from Show until Hide, which undoes
 * both links.
 */
#include "game/ui/hud/PlayerStatsHudMediator.h"

#include "game/core/Delegate.h"
#include "game/level/GameManager.h"
#include "game/level/player/PlayerController.h"

namespace Game::UI::Hud {

using Game::Core::MakeDelegate;

void PlayerStatsHudMediator::Show() {
    _view->SetModel(_gameManager->Player ? &_gameManager->Player->Model : nullptr);
    _gameManager->ON_COUNTERS_CHANGED += MakeDelegate<&PlayerStatsHudMediator::OnCountersChanged>(this);
    // Draws the current totals at once, without waiting for the next announcement.
    OnCountersChanged();
}

void PlayerStatsHudMediator::Hide() {
    _gameManager->ON_COUNTERS_CHANGED -= MakeDelegate<&PlayerStatsHudMediator::OnCountersChanged>(this);
    _view->SetModel(nullptr);
}

void PlayerStatsHudMediator::OnCountersChanged() {
    _view->SetCounters(_gameManager->Model.CashLvl, _gameManager->Model.EnemiesLvl);
}

}  // namespace Game::UI::Hud
