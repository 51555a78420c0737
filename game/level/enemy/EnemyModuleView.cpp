/*
 * Indexes the two pool lists by enemy type on waking; the map holds copies of the lists, so later
 * changes to them do not reach it.
 */
#include "game/level/enemy/EnemyModuleView.h"

#include "engine/scene/CloneMap.h"
#include "game/core/ComponentPoolFactory.h"

namespace Game::Level::Enemy {

void EnemyModuleView::Awake() {
    EnemiesMap.clear();
    EnemiesMap[EnemyType::Enemy] = Enemies;
    EnemiesMap[EnemyType::SubEnemy] = SubEnemies;
}

void EnemyModuleView::OnCloned(const Engine::CloneMap& map) {
    for (auto* pools : {&Enemies, &SubEnemies})
        for (auto*& pool : *pools) pool = map.Remap(pool);
    // The entries still name the source's pools; Awake fills the map from the remapped lists.
    EnemiesMap.clear();
}

}  // namespace Game::Level::Enemy
