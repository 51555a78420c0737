/*
 * Stops the agent and starts the idle clip on entry; without a view it does nothing, and an agent
 * off the mesh is not told to stop.
 */
#include "game/level/enemy/enemystates/EnemyIdleState.h"

#include "engine/nav/NavMeshAgent.h"
#include "game/core/MathUtil.h"
#include "game/level/enemy/EnemyController.h"

namespace Game::Level::Enemy::EnemyStates {

void EnemyIdleState::Initialize() {
    EnemyView* view = _enemy->View();
    if (!view) return;
    Engine::NavMeshAgent* agent = view->NavAgent();
    if (agent && agent->IsOnNavMesh()) agent->SetIsStopped(true);
    view->PlayAnimation(Unit::AnimationClipType::Idle, 0, Utilities::MathUtil::Random(0.0f, 1.0f));
}

}  // namespace Game::Level::Enemy::EnemyStates
