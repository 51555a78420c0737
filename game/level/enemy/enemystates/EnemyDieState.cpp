/*
 * Carries out an enemy's death: entering the state raises the died event, credits the kill and
 * switches the agent off, then the first tick at or after _removeTime raises the remove event.
 */
#include "game/level/enemy/enemystates/EnemyDieState.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/Time.h"
#include "game/core/Delegate.h"
#include "game/core/Timer.h"
#include "game/domain/ProgressService.h"
#include "game/level/GameManager.h"
#include "game/level/enemy/EnemyController.h"

namespace Game::Level::Enemy::EnemyStates {

void EnemyDieState::Initialize() {
    _enemy->FireEnemyDied();
    EnemyView* view = _enemy->View();
    if (view) view->Died();
    _gameManager->Progress().CountKill(_enemy->Model.Reward);
    _gameManager->FireCountersChanged();
    _removeTime = Engine::Time::GameTime() + _delay;
    // The controller re-enters the same state object in later lives, so the flag must be cleared
    // or the next body would never be removed.
    _removed = false;
    if (Engine::NavMeshAgent* agent = view ? view->NavAgent() : nullptr) {
        if (agent->IsOnNavMesh()) agent->SetIsStopped(true);
        agent->SetEnabled(false);
    }
    _timer->TICK().Add(Core::MakeDelegate<&EnemyDieState::OnTick>(this));
}

void EnemyDieState::OnTick() {
    if (_removed || Engine::Time::GameTime() < _removeTime) return;
    // Set before the event, because the state may not be touched once it is raised.
    _removed = true;
    // The enemy module disposes the controller from this call; nothing of this state is touched
    // after it.
    _enemy->FireEnemyRemove();
}

void EnemyDieState::Dispose() { _timer->TICK().Remove(Core::MakeDelegate<&EnemyDieState::OnTick>(this)); }

}  // namespace Game::Level::Enemy::EnemyStates
