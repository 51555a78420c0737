/*
 * Controls a bullet's trail through the scene object that carries it, leaving the bullet itself
 * active. Showing the trail does not clear it; only enabling the bullet does. Without a trail,
 * each of these does nothing.
 */
#include "game/level/weapon/BulletView.h"

#include "engine/render/TrailRenderer.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Game::Level::Weapon {

void BulletView::ShowTrail() {
    if (Engine::TrailRenderer* trail = _trail.Get()) trail->GetGameObject().SetActive(true);
}

void BulletView::HideTrail() {
    if (Engine::TrailRenderer* trail = _trail.Get()) trail->GetGameObject().SetActive(false);
}

void BulletView::OnEnable() {
    if (Engine::TrailRenderer* trail = _trail.Get()) trail->Clear();
}

void BulletView::OnCloned(const Engine::CloneMap& map) { _trail = map.Remap(_trail); }

}  // namespace Game::Level::Weapon
