/*
 * Holds an enemy's configuration and two node handles, which cloning redirects through the clone
 * map.
 */
#include "game/level/enemy/EnemyView.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/Transform.h"

namespace Game::Level::Enemy {

EnemyView::EnemyView(Config::EnemyConfig config, Engine::Transform* aimNode,
                     Engine::Transform* localTransform)
    : _config(config), _aimNode(aimNode), _localTransform(localTransform) {}

void EnemyView::OnCloned(const Engine::CloneMap& map) {
    // The base class remaps its own references; without this call the override would skip them.
    AnimationUnitView::OnCloned(map);
    _aimNode = map.Remap(_aimNode);
    _localTransform = map.Remap(_localTransform);
}

}  // namespace Game::Level::Enemy
