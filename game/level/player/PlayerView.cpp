/*
 * Holds the character's scene references and, on cloning, redirects them to the clone's own parts
 * after the base class has handled its share. Without this a clone would use its source's ring,
 * sound and weapon node.
 */
#include "game/level/player/PlayerView.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Game::Level::Player {

PlayerView::PlayerView(Engine::Transform* weaponNode, Engine::LineRenderer* rangeLine,
                       Engine::AudioSource* sound, std::shared_ptr<const Engine::Audio::AudioClip> hitedClip)
    : HitedClip(std::move(hitedClip)), _weaponNode(weaponNode), _rangeLine(rangeLine), _sound(sound) {}

// HitedClip is not remapped, as the clip is shared and read-only.
void PlayerView::OnCloned(const Engine::CloneMap& map) {
    AnimationUnitView::OnCloned(map);
    _weaponNode = map.Remap(_weaponNode);
    _rangeLine = map.Remap(_rangeLine);
    _sound = map.Remap(_sound);
    Weapon = map.Remap(Weapon);
}

}  // namespace Game::Level::Player
