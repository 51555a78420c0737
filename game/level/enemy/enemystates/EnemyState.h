#pragma once
// Base of the enemy's states: each is injected from its enemy's own context, so _enemy is the
// enemy it runs for.

#include "game/core/Inject.h"
#include "game/core/State.h"

namespace Game::Level::Enemy {
class EnemyController;
}

namespace Game::Level::Enemy::EnemyStates {

class EnemyState : public Core::State {
public:
    // A bullet hit the enemy and it lives on.
    virtual void OnHit() {}

protected:
    Injection::Inject<EnemyController> _enemy = nullptr;
    INJECTION_POINTS(Injection::Injectable, &EnemyState::_enemy)
};

// The states during which the enemy's health bar is shown over it (alive: walking or idle). The
// bar is a world bar that faces the camera by itself, so nothing is turned per frame.
class EnemyHealthBarState : public EnemyState {};

}  // namespace Game::Level::Enemy::EnemyStates
