/*
 * Stores the parts a weapon is given and keeps a cloned weapon pointing at its own.
 */
#include "game/level/weapon/WeaponView.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Transform.h"

namespace Game::Level::Weapon {

WeaponView::WeaponView(const Parts& parts)
    : _bulletNode(parts.BulletNode),
      _muzzleFlash(parts.MuzzleFlash),
      _sound(parts.Sound),
      _fireClip(parts.FireClip),
      _reloadClip(parts.ReloadClip) {}

// Only the bullet node, muzzle flash and sound are remapped; the two clips stay as they were
// copied.
void WeaponView::OnCloned(const Engine::CloneMap& map) {
    _bulletNode = map.Remap(_bulletNode);
    _muzzleFlash = map.Remap(_muzzleFlash);
    _sound = map.Remap(_sound);
}

}  // namespace Game::Level::Weapon
