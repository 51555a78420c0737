// A weapon template: the gun's model (grip at the origin, barrel along +Z), the muzzle flash at
// its bullet node and its shot and reload sounds, on a WeaponView.

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModel.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/level/weapon/WeaponView.h"
#include "game/prefabs/Factories.h"
#include "game/prefabs/UnitParts.h"

namespace Game::Prefabs {

namespace {

glm::vec4 ColorOf(const Engine::Json::Value& value) {
    return {value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>(),
            value.at(3).get<float>()};
}

// A quick bright burst of the description's colour and size.
Engine::ParticleSystem& AddFlash(Engine::Transform& muzzle, const Engine::Json::Value& flash) {
    Engine::GameObject& object = Engine::GameObject::Create("MuzzleFlash", &muzzle);
    const float size = flash.at("Size").get<float>();
    Engine::ParticleSettings fire;
    fire.Duration = 0.05f;
    fire.Bursts = {{0.0f, 10}};
    fire.Lifetime = {0.05f, 0.09f};
    fire.Speed = {2.0f, 5.0f};
    fire.Size = {size * 0.7f, size * 1.3f};
    fire.ConeAngle = 18.0f;
    fire.StartColor = ColorOf(flash.at("Color"));
    fire.EndColor = {fire.StartColor.r, fire.StartColor.g * 0.4f, 0.05f, 0.0f};
    return object.AddComponent<Engine::ParticleSystem>(fire);
}

}  // namespace

Engine::GameObject& BuildWeapon(const Engine::PrefabDefinition& definition, Engine::Transform* parent) {
    const Engine::Json::Value& d = definition.Data;
    Engine::GameObject& root = BuildRigidModel(d, parent);
    // A gun's shadow is lost in its holder's.
    if (Engine::Renderer::Current())
        for (auto* renderer : root.GetComponentsInChildren<Engine::MeshRenderer>(true))
            if (renderer->GetMaterial()) renderer->GetMaterial()->CastShadows = false;
    const std::string bulletNode = d.at("BulletNode").get<std::string>();
    Engine::Transform* muzzle = FindNode(root.GetTransform(), bulletNode);
    if (!muzzle)
        throw Engine::JsonError(definition.Source, "/BulletNode",
                                "the model has no node \"" + bulletNode + "\"");
    Level::Weapon::WeaponView::Parts parts;
    parts.BulletNode = muzzle;
    parts.MuzzleFlash = &AddFlash(*muzzle, d.at("MuzzleFlash"));
    parts.Sound = &root.AddComponent<Engine::AudioSource>();
    parts.FireClip = LoadSound(d.at("Sounds").at("Fire").get<std::string>());
    parts.ReloadClip = LoadSound(d.at("Sounds").at("Reload").get<std::string>());
    root.AddComponent<Level::Weapon::WeaponView>(parts);
    return root;
}

}  // namespace Game::Prefabs
