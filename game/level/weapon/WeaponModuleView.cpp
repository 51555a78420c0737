#include "game/level/weapon/WeaponModuleView.h"

#include "engine/scene/CloneMap.h"
#include "game/core/ComponentPoolFactory.h"
#include "game/level/weapon/TargetMarkerView.h"

namespace Game::Level::Weapon {

void WeaponModuleView::OnCloned(const Engine::CloneMap& map) {
    _targetMarker = map.Remap(_targetMarker);
    for (auto*& pool : Bullets) pool = map.Remap(pool);
}

}  // namespace Game::Level::Weapon
