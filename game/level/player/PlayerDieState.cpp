/*
 * Reports the lost game first, so that this happens even when the view is already gone, then drops
 * the body and disables its agent.
 */
#include "game/level/player/PlayerDieState.h"

#include "engine/nav/NavMeshAgent.h"
#include "game/level/GameManager.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerView.h"

namespace Game::Level::Player {

void PlayerDieState::Initialize() {
    _gameManager->FireGameOver(false);
    PlayerView* view = _player->View();
    if (!view) return;
    view->Died();
    if (Engine::NavMeshAgent* agent = view->NavAgent()) agent->SetEnabled(false);
}

}  // namespace Game::Level::Player
