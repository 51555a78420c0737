/*
 * Ties each prefab kind to the function that builds it, and holds the sound and rigid model
 * loaders those functions share. Registration has to come before a prefab of these kinds is built.
 */
#include "game/prefabs/PrefabFactories.h"

#include "engine/anim/GltfLoader.h"
#include "engine/anim/ModelNodeTree.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/RenderModel.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/config/PrefabCatalog.h"
#include "game/core/GameCaches.h"
#include "game/prefabs/Factories.h"

namespace Game::Prefabs {

void RegisterPrefabFactories(const FactorySettings& settings) {
    using Config::PrefabCatalog;
    // Only the character needs the settings. They are captured by copy, since the factory is
    // called after this function's reference may have ended.
    Engine::Prefabs::RegisterFactory(
        PrefabCatalog::kCharacter,
        [settings](const Engine::PrefabDefinition& d, Engine::Transform* parent) -> Engine::GameObject& {
            return BuildCharacter(d, parent, settings);
        });
    Engine::Prefabs::RegisterFactory(PrefabCatalog::kEnemy, BuildEnemy);
    Engine::Prefabs::RegisterFactory(PrefabCatalog::kWeapon, BuildWeapon);
    Engine::Prefabs::RegisterFactory(PrefabCatalog::kBullet, BuildBullet);
}

std::shared_ptr<const Engine::Audio::AudioClip> LoadSound(const std::string& path) {
    return Core::GameCaches::Get().Sounds.Get(
        path, [&] { return Engine::Audio::AudioClip::Load(Engine::Resources::ResolvePath(path)); });
}

Engine::GameObject& BuildRigidModel(const Engine::Json::Value& d, Engine::Transform* parent) {
    const auto model = Engine::Anim::GltfLoader::Load(
        Engine::Resources::ResolvePath(d.at("Model").get<std::string>()).string());
    std::vector<Engine::Transform*> nodes;
    Engine::GameObject& root = Engine::CreateModelNodeTree(*model, parent, &nodes);
    // The nodes filled in by the tree's creation are what the renderers attach to, so the tree
    // comes first. Without a renderer the bare tree is returned.
    if (Engine::Renderer::Current()) Engine::RenderModel::Get(model)->AddRenderers(nodes);
    // Scale is optional: 1.5 sets all three axes to 1.5, while a missing or non-numeric value
    // leaves the root's scale as created.
    if (auto scale = d.find("Scale"); scale != d.end() && scale->is_number())
        root.GetTransform().SetLocalScale(glm::vec3(scale->get<float>()));
    return root;
}

}  // namespace Game::Prefabs
