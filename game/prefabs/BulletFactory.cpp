// A bullet template: the bullet's model (flying along +Z) and, on a child of its own so it can
// be shown and hidden, the trail streaking behind it; on a BulletView.

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/level/weapon/BulletView.h"
#include "game/prefabs/Factories.h"

namespace Game::Prefabs {

Engine::GameObject& BuildBullet(const Engine::PrefabDefinition& definition, Engine::Transform* parent) {
    const Engine::Json::Value& d = definition.Data;
    Engine::GameObject& root = BuildRigidModel(d, parent);
    if (Engine::Renderer::Current())
        for (auto* renderer : root.GetComponentsInChildren<Engine::MeshRenderer>(true))
            if (renderer->GetMaterial()) renderer->GetMaterial()->CastShadows = false;
    Engine::GameObject& streak = Engine::GameObject::Create("Trail", &root.GetTransform());
    auto& trail = streak.AddComponent<Engine::TrailRenderer>();
    const Engine::Json::Value& look = d.at("Trail");
    trail.StartWidth = look.at("Width").get<float>();
    const Engine::Json::Value& c = look.at("Color");
    trail.StartColor = {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(),
                        c.at(3).get<float>()};
    trail.EndColor = {trail.StartColor.r, trail.StartColor.g * 0.7f, trail.StartColor.b * 0.4f, 0.0f};
    trail.SetTime(0.2f);
    root.AddComponent<Level::Weapon::BulletView>(&trail);
    return root;
}

}  // namespace Game::Prefabs
