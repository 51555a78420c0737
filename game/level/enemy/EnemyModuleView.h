#pragma once
// The enemy pools of a level, on its level view's object: one pool per regular variety of the
// level's mix and one per sub-enemy variety, found by EnemyType once the view wakes.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/level/enemy/EnemyType.h"

#include <map>
#include <vector>

namespace Game::UI::Pool {
class ComponentPoolFactory;
}

namespace Game::Level::Enemy {

class EnemyModuleView : public Engine::Behaviour {
public:
    using Pools = std::vector<UI::Pool::ComponentPoolFactory*>;

    Pools Enemies;
    Pools SubEnemies;
    // Enemy -> Enemies, SubEnemy -> SubEnemies; filled when the view wakes.
    std::map<EnemyType, Pools> EnemiesMap;

    EnemyModuleView() = default;
    EnemyModuleView(Pools enemies, Pools subEnemies)
        : Enemies(std::move(enemies)), SubEnemies(std::move(subEnemies)) {}

    void OnCloned(const Engine::CloneMap& map) override;

protected:
    void Awake() override;
};

}  // namespace Game::Level::Enemy
