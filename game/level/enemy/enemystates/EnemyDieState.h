#pragma once
// The dead enemy: it tells the level it died, falls as a pushed ragdoll, credits its reward and
// one kill to the level's counters, and asks for its body to be removed 5 seconds later.

#include "game/core/Inject.h"
#include "game/core/Timer.h"
#include "game/level/GameManager.h"
#include "game/level/enemy/enemystates/EnemyState.h"

namespace Game::Level::Enemy::EnemyStates {

class EnemyDieState : public EnemyState {
public:
    static constexpr float _delay = 5.0f;

    void Initialize() override;
    void Dispose() override;

protected:
    Injection::Inject<Core::Timer> _timer = nullptr;
    Injection::Inject<GameManager> _gameManager = nullptr;
    INJECTION_POINTS(EnemyState, &EnemyDieState::_timer, &EnemyDieState::_gameManager)

private:
    void OnTick();

    float _removeTime = 0;
    bool _removed = false;
};

}  // namespace Game::Level::Enemy::EnemyStates
