#pragma once
// One enemy during a level: its view in the scene. The level's manager lists the living ones
// (GameManager::Enemies) and the character aims at them through it; the enemy module creates
// and removes them. The view is held by handle, so an enemy whose object is gone reads as
// having no view.

#include "engine/scene/Handle.h"
#include "game/level/enemy/EnemyView.h"

namespace Game::Level::Enemy {

class EnemyController {
public:
    explicit EnemyController(EnemyView* view) : _view(view) {}
    virtual ~EnemyController() = default;
    EnemyController(const EnemyController&) = delete;
    EnemyController& operator=(const EnemyController&) = delete;

    EnemyView* View() const { return _view.Get(); }

protected:
    Engine::Handle<EnemyView> _view;
};

}  // namespace Game::Level::Enemy
