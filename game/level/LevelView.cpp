/*
 * Gathers the spawn points when the level wakes, passes the remaining time on to listeners, and
 * gives a cloned level references to its own nodes.
 */
#include "game/level/LevelView.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/ActionExtentions.h"

namespace Game::Level {

LevelView::LevelView(Engine::GameObject* light, Engine::Transform* spawnPointsHolder,
                     CameraBounds cameraBounds, CameraBounds drawnGround)
    : _light(light),
      _spawnPointsHolder(spawnPointsHolder),
      _cameraBounds(cameraBounds),
      _drawnGround(drawnGround) {}

void LevelView::Awake() {
    _spawnPoints.clear();
    Engine::Transform* holder = _spawnPointsHolder.Get();
    // Without a holder the list stays empty, so callers must expect a level with no spawn points.
    if (!holder) return;
    const auto& children = holder->GetChildren();
    _spawnPoints.assign(children.begin(), children.end());
}

void LevelView::FireTimeElapsed(float time) { Core::ActionExtentions::SafeInvoke(ON_TIME_ELAPSED, time); }

void LevelView::OnCloned(const Engine::CloneMap& map) {
    _light = map.Remap(_light);
    _spawnPointsHolder = map.Remap(_spawnPointsHolder);
    // A copy starts with no listeners, so its time is not announced to those of the level it was
    // cloned from.
    ON_TIME_ELAPSED.Clear();
}

}  // namespace Game::Level
