/*
 * Takes a living enemy through its drop, the chase and its blows. Initialize copies the model's
 * numbers and starts the drop tween; its completion enables the agent and subscribes OnSecondTick,
 * which renews the destination, and OnTick, which ends staggers and times attacks. Dispose kills
 * the tween and removes both handlers, also when the drop never finished and they were not yet
 * added.
 */
#include "game/level/enemy/enemystates/EnemyWalkState.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/Delegate.h"
#include "game/core/MathUtil.h"
#include "game/core/Timer.h"
#include "game/level/GameManager.h"
#include "game/level/enemy/EnemyController.h"
#include "game/level/enemy/EnemySounds.h"
#include "game/level/player/PlayerController.h"
#include "game/level/player/PlayerView.h"

#include <glm/geometric.hpp>

namespace Game::Level::Enemy::EnemyStates {

namespace {

// Null when there is no manager or no player; the tick handlers then skip their work.
Player::PlayerView* CharacterView(const GameManager* manager) {
    return manager && manager->Player ? manager->Player->View() : nullptr;
}

}  // namespace

void EnemyWalkState::Initialize() {
    EnemyView* view = _enemy->View();
    if (!view) return;
    view->PlayAnimation(Unit::AnimationClipType::Walk, 0, Utilities::MathUtil::Random(0.0f, 1.0f));
    const Domain::EnemyModel& model = _enemy->Model;
    _moveSpeed = model.WalkSpeed;
    _attackRange = model.AttackRange;
    _attackRate = model.AttackRate;
    _attackAnimationDelay = model.AttackAnimationDelay;
    // This object is re-entered from life to life, so a blow or stagger left from the last one
    // must not carry over.
    _attackTime = 0;
    _actualAttackTime = 0;
    _isAttack = false;
    _isChasing = false;
    _staggerEnd = 0;
    if (Engine::Transform* body = view->LocalTransform()) {
        _intro = Engine::DOMoveY(*body, 0.0f, _introDuration)
                     .SetEase(Engine::Ease::OutBounce)
                     .SetOwner(*view)
                     .OnComplete([this] { OnComplete(); });
    } else {
        // With no node to drop there is no tween to wait for, so the chase starts at once.
        OnComplete();
    }
}

void EnemyWalkState::OnComplete() {
    _intro = {};
    EnemyView* view = _enemy->View();
    if (!view) return;
    if (Engine::NavMeshAgent* agent = view->NavAgent()) {
        agent->SetEnabled(true);
        agent->SetSpeed(_moveSpeed);
        agent->SetIsStopped(false);
    }
    _isChasing = true;
    // Sets the first destination now; otherwise the agent would have none until the next
    // one-second tick.
    OnSecondTick();
    _timer->ONE_SECOND_TICK().Add(Core::MakeDelegate<&EnemyWalkState::OnSecondTick>(this));
    _timer->TICK().Add(Core::MakeDelegate<&EnemyWalkState::OnTick>(this));
}

void EnemyWalkState::OnSecondTick() {
    EnemyView* view = _enemy->View();
    Player::PlayerView* character = CharacterView(_gameManager);
    if (!view || !character || _enemy->Model.Health <= 0) return;
    if (Engine::NavMeshAgent* agent = view->NavAgent()) agent->SetDestination(character->Position());
}

void EnemyWalkState::OnHit() {
    EnemyView* view = _enemy->View();
    Engine::NavMeshAgent* agent = view ? view->NavAgent() : nullptr;
    if (!_isChasing || !agent) return;
    _staggerEnd = Engine::Time::GameTime() + kStaggerSeconds;
    // Computed from the walk speed, not from the agent's current speed, so hits in a row do not
    // add up: a walk of 2 drops to 0.5 however many land, and each one only extends the stagger.
    agent->SetSpeed(_moveSpeed * kStaggerSpeed);
}

void EnemyWalkState::OnTick() {
    EnemyView* view = _enemy->View();
    Player::PlayerView* character = CharacterView(_gameManager);
    if (!view || !character || _enemy->Model.Health <= 0) return;
    const float now = Engine::Time::GameTime();
    if (_staggerEnd > 0 && now >= _staggerEnd) {
        _staggerEnd = 0;
        if (Engine::NavMeshAgent* agent = view->NavAgent()) agent->SetSpeed(_moveSpeed);
    }
    const float distance = glm::distance(view->Position(), character->Position());
    // With a rate of 2 and a delay of 0.5, an attack started at 10 lands on the first tick after
    // 10.5, and the next may start on the first tick after 12. The delay must be shorter than the
    // rate, because a new attack overwrites the landing time of a pending one.
    if (distance <= _attackRange && _attackTime < now) {
        _isAttack = true;
        _attackTime = now + _attackRate;
        _actualAttackTime = now + _attackAnimationDelay;
        view->PlayAnimation(Unit::AnimationClipType::Attack, 0, 0.0f);
    }
    if (_actualAttackTime < now && _isAttack) {
        // Cleared before the blow is dealt, so one attack lands at most once; the strike sound
        // plays even if the character has moved out of reach.
        _isAttack = false;
        EnemySounds::Play(EnemySounds::Kind::Strike, view->StrikeClips, EnemySounds::kStrikeVolume);
        // A character that stepped out of reach before the blow lands takes nothing.
        if (distance <= _attackRange) _gameManager->Player->Damage(_enemy->Model.Damage);
    }
}

void EnemyWalkState::Dispose() {
    // The drop must not complete into a state that is no longer current.
    _intro.Kill();
    _intro = {};
    _isChasing = false;
    _staggerEnd = 0;
    _timer->ONE_SECOND_TICK().Remove(Core::MakeDelegate<&EnemyWalkState::OnSecondTick>(this));
    _timer->TICK().Remove(Core::MakeDelegate<&EnemyWalkState::OnTick>(this));
}

}  // namespace Game::Level::Enemy::EnemyStates
