/*
 * Makes one bullet pool per template name, in the order of the names, so a bullet index picks the
 * same entry in both lists.
 */
#include "game/level/weapon/WeaponModuleView.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Transform.h"
#include "game/core/ComponentPoolFactory.h"
#include "game/level/weapon/TargetMarkerView.h"

namespace Game::Level::Weapon {

void WeaponModuleView::MakePools() {
    // Filled pools mean they were given or already made, so a repeated call changes nothing.
    if (!Bullets.empty() || _bulletPrefabs.empty()) return;
    Engine::Transform& root = GetTransform();
    Engine::GameObject& bullets = Engine::GameObject::Create("Bullets", &root);
    Engine::GameObject& templates = Engine::GameObject::Create("BulletTemplates", &root);
    // Switched off before anything is placed under it, so the templates are never active in the
    // scene.
    templates.SetActive(false);
    for (const std::string& name : _bulletPrefabs) {
        Engine::GameObject& bulletTemplate = Engine::Instantiate(name, &templates.GetTransform());
        Bullets.push_back(&bullets.AddComponent<UI::Pool::ComponentPoolFactory>(
            &bulletTemplate, _bulletsPerPool, &bullets.GetTransform()));
    }
}

void WeaponModuleView::OnCloned(const Engine::CloneMap& map) {
    _targetMarker = map.Remap(_targetMarker);
    // Taken by reference so that the remapped pointer is written back into the list.
    for (auto*& pool : Bullets) pool = map.Remap(pool);
}

}  // namespace Game::Level::Weapon
