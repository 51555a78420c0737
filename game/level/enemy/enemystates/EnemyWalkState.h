#pragma once
// The living enemy's state: a one-second drop into place, then the chase over the navigation
// mesh (the path refreshed once a second) and blows at the character when it is in reach.
//
// An attack starts at most once per AttackRate seconds while the character is within
// AttackRange; its blow lands AttackAnimationDelay seconds later, and only if the character is
// still in reach then. During the drop the enemy neither moves nor strikes. The drop's tween is
// killed with the state, so an enemy that died or was frozen during its first second never
// starts chasing afterwards.

#include "engine/tween/Tween.h"
#include "game/core/Inject.h"
#include "game/core/Timer.h"
#include "game/level/GameManager.h"
#include "game/level/enemy/enemystates/EnemyState.h"

namespace Game::Level::Enemy::EnemyStates {

class EnemyWalkState : public EnemyHealthBarState {
public:
    static constexpr float _introDuration = 1.0f;

    void Initialize() override;
    void Dispose() override;

    // A blow is pending (an attack started and has not landed yet).
    bool IsAttack() const { return _isAttack; }
    // The drop is over and the enemy chases.
    bool IsChasing() const { return _isChasing; }
    // A hit slows the chase to kStaggerSpeed of the walk for kStaggerSeconds (the agent stays
    // on the mesh: only its speed changes).
    static constexpr float kStaggerSeconds = 0.2f;
    static constexpr float kStaggerSpeed = 0.25f;
    void OnHit() override;
    bool IsStaggered() const { return _staggerEnd > 0.0f; }

protected:
    Injection::Inject<Core::Timer> _timer = nullptr;
    Injection::Inject<GameManager> _gameManager = nullptr;
    INJECTION_POINTS(EnemyHealthBarState, &EnemyWalkState::_timer, &EnemyWalkState::_gameManager)

private:
    void OnComplete();
    void OnSecondTick();
    void OnTick();

    float _moveSpeed = 0;
    float _attackRange = 0;
    float _attackRate = 0;
    float _attackAnimationDelay = 0;
    float _attackTime = 0;
    float _actualAttackTime = 0;
    bool _isAttack = false;
    bool _isChasing = false;
    float _staggerEnd = 0;  // game time the stagger ends (0: none)
    Engine::Tween _intro;
};

}  // namespace Game::Level::Enemy::EnemyStates
