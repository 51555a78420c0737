#pragma once
// The factory of each template kind (see PrefabFactories.h), one file each.

#include "engine/scene/Prefabs.h"

#include "engine/storage/Json.h"

#include <memory>
#include <string>

namespace Engine::Audio {
class AudioClip;
}

namespace Game::Prefabs {

struct FactorySettings;

Engine::GameObject& BuildCharacter(const Engine::PrefabDefinition& definition, Engine::Transform* parent,
                                   const FactorySettings& settings);
Engine::GameObject& BuildEnemy(const Engine::PrefabDefinition& definition, Engine::Transform* parent);
Engine::GameObject& BuildWeapon(const Engine::PrefabDefinition& definition, Engine::Transform* parent);
Engine::GameObject& BuildBullet(const Engine::PrefabDefinition& definition, Engine::Transform* parent);

// Shared by the kinds: a clip under the asset root, loaded once while the game's caches live
// (Core::GameCaches).
std::shared_ptr<const Engine::Audio::AudioClip> LoadSound(const std::string& path);
// A rigid model's tree with its renderers (where a renderer runs).
Engine::GameObject& BuildRigidModel(const Engine::Json::Value& description, Engine::Transform* parent);

}  // namespace Game::Prefabs
