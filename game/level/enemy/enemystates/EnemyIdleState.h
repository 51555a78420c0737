#pragma once
// The frozen enemy of a finished level: its agent stopped where it stands (still enabled), the
// idle clip playing. Nothing runs per frame; a hit can still kill it.

#include "game/level/enemy/enemystates/EnemyState.h"

namespace Game::Level::Enemy::EnemyStates {

class EnemyIdleState : public EnemyHealthBarState {
public:
    void Initialize() override;
    void Dispose() override {}
};

}  // namespace Game::Level::Enemy::EnemyStates
