/*
 * Turns a unit's JSON description into an object tree in the scene. BuildUnit loads the model,
 * makes its node tree, hangs the shared components on the root and the blood effect on the node
 * the description names, and hands the pointers back in UnitTree for a factory to finish the unit
 * with. Two things outlive a call: the cached animator controllers and the blood material, so
 * units share them. Required members are read with at(), which throws when one is absent; optional
 * numbers go through NumberOr.
 */
#include "game/prefabs/UnitParts.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/GltfLoader.h"
#include "engine/anim/ModelNodeTree.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/RagdollComponent.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModel.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/WorldBar.h"
#include "game/core/GameCaches.h"
#include "game/level/healthbar/HealthBarView.h"
#include "game/level/unit/UnitPhysicsView.h"
#include "game/prefabs/WalkPace.h"

#include <map>
#include <stdexcept>

namespace Game::Prefabs {

namespace {

using Engine::GameObject;
using Engine::Transform;

// A member that is absent and one that holds something other than a number both give the fallback:
// with "Scale": "2" in quotes the unit is built at 1.
float NumberOr(const Engine::Json::Value& object, const char* name, float fallback) {
    auto it = object.find(name);
    return it != object.end() && it->is_number() ? it->get<float>() : fallback;
}

// One controller per model and walking speed, shared by every unit of that template: the walk
// states play at the rate that matches the speed.
std::shared_ptr<const Engine::Anim::AnimatorController> Controller(
    const std::shared_ptr<const Engine::Anim::ModelAsset>& model,
    std::vector<Engine::Anim::AnimatorLayerDesc> layers, float walkSpeed) {
    auto& cache = Core::GameCaches::Get().AnimatorControllers;
    // The speed is part of the key because it is baked into the Walk states: one model walking at
    // 2 and at 3 units per second needs two controllers.
    const auto key = std::make_pair(model->Path, walkSpeed);
    // A controller of an earlier parse of the file (the model cache was emptied) is made again.
    if (const auto* found = cache.Find(key); found && &(*found)->Model() != model.get()) cache.Forget(key);
    return cache.Get(key, [&] {
        // GroundSpeed measures through a controller, so one is built from the layers as authored
        // just for that. The loop then edits the layers, and the controller returned is built from
        // the edited ones.
        Engine::Anim::AnimatorController authored(model, layers);
        // Walk is measured in the layer it belongs to, and its authored Speed is overwritten. A
        // clip that carries the unit at 1.5 and a walkSpeed of 6 give 6 / 1.5 = 4; a clip whose
        // feet stay still gives 1.
        for (std::size_t li = 0; li < layers.size(); ++li)
            for (Engine::Anim::AnimatorStateDesc& state : layers[li].States)
                if (state.Name == "Walk")
                    state.Speed = WalkPace::PlaybackRate(
                        WalkPace::GroundSpeed(authored, static_cast<int>(li), state.Name), walkSpeed);
        return std::make_shared<const Engine::Anim::AnimatorController>(model, layers);
    });
}

// A soft, unlit, alpha-blended particle look (only where a renderer runs).
std::shared_ptr<Engine::Material> ParticleMaterial(const std::string& name) {
    auto material = Engine::Material::Create(name);
    material->Unlit = true;
    material->Blend = Engine::Gl::Blend::Alpha;
    material->DoubleSided = true;
    material->CastShadows = false;
    material->MainTexture = Engine::ParticleSystem::DefaultTexture();
    return material;
}

// The effect is a child of the given node and so moves with it. The 24 particles leave in one
// burst at the start, and the end colour's zero alpha makes them fade out rather than vanish.
Engine::ParticleSystem& AddBlood(Transform& at) {
    GameObject& splash = GameObject::Create("BloodEffect", &at);
    Engine::ParticleSettings blood;
    blood.Duration = 0.1f;
    blood.Bursts = {{0.0f, 24}};
    blood.Lifetime = {0.35f, 0.6f};
    blood.Speed = {1.5f, 3.5f};
    blood.Size = {0.12f, 0.22f};
    blood.EndSize = 0.6f;
    blood.Gravity = 9.0f;
    blood.ConeAngle = 70.0f;
    blood.StartColor = {0.75f, 0.05f, 0.04f, 1.0f};
    blood.EndColor = {0.4f, 0.02f, 0.02f, 0.0f};
    auto& system = splash.AddComponent<Engine::ParticleSystem>(blood);
    // The material is made on the first call that finds a renderer and kept for the rest of the
    // run. Blood effects share it, so changing it for one unit changes it for the others.
    if (Engine::Renderer::Current()) {
        static const std::shared_ptr<Engine::Material> material = ParticleMaterial("blood");
        system.SetMaterial(material);
    }
    splash.GetTransform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // spraying upwards
    return system;
}

// A world bar a little above the unit's head: 1.2 m wide, dark behind, the number on it.
Level::HealthBar::HealthBarView& AddHealthBar(Transform& root, float height) {
    GameObject& object = GameObject::Create("HealthBar", &root);
    auto& bar = object.AddComponent<Engine::UI::WorldBar>();
    bar.SetSize({1.2f, 0.24f});
    // The height goes into the bar's offset; the object itself stays at the root's origin.
    bar.SetOffset({0.0f, height, 0.0f});
    bar.SetBackgroundColor({0.08f, 0.06f, 0.05f, 0.75f});
    bar.SetTextColor({1.0f, 1.0f, 1.0f, 1.0f});
    return object.AddComponent<Level::HealthBar::HealthBarView>(&bar);
}

}  // namespace

// Searches depth first, starting with the root itself, for an exact, case-sensitive match. If two
// nodes share a name, the first one met wins.
Engine::Transform* FindNode(Engine::Transform& root, const std::string& name) {
    if (root.GetGameObject().GetName() == name) return &root;
    for (Transform* child : root.GetChildren())
        if (Transform* found = FindNode(*child, name)) return found;
    return nullptr;
}

// tree.Root must be set before the call. The error points at the description's member, not at the
// model: a wrong aim node is reported at "/AimNode".
Engine::Transform& RequireNode(const UnitTree& tree, const std::string& name, const std::string& source,
                               const char* member) {
    Transform* node = FindNode(tree.Root->GetTransform(), name);
    if (!node)
        throw Engine::JsonError(source, std::string("/") + member, "the model has no node \"" + name + "\"");
    return *node;
}

// The description must hold Model, Ragdoll, NavAgent with Radius and Height, AimNode and
// HealthBarHeight. Scale and DeathPush may be left out.
UnitTree BuildUnit(const Engine::Json::Value& d, const std::string& source, Engine::Transform* parent,
                   std::vector<Engine::Anim::AnimatorLayerDesc> layers, float walkSpeed) {
    const std::string modelPath = Engine::Resources::ResolvePath(d.at("Model").get<std::string>()).string();
    const auto model = Engine::Anim::GltfLoader::Load(modelPath);

    UnitTree tree;
    // Fills tree.Nodes as well, which AddRenderers needs further down.
    GameObject& root = Engine::CreateModelNodeTree(*model, parent, &tree.Nodes);
    tree.Root = &root;
    const float scale = NumberOr(d, "Scale", 1.0f);
    if (scale != 1.0f) root.GetTransform().SetLocalScale(glm::vec3(scale));

    auto& animator =
        root.AddComponent<Engine::AnimatorComponent>(Controller(model, std::move(layers), walkSpeed));
    // Only the bones something hangs off (a weapon, the blood effect) follow the pose each frame;
    // the drawn mesh takes its palette from the pose, the ragdoll the rest when it takes over.
    animator.SetBoneWrites(Engine::AnimatorComponent::BoneWrites::Carried);
    if (Engine::Renderer::Current()) Engine::RenderModel::Get(model)->AddRenderers(tree.Nodes);

    // The description gives the ragdoll's path without its extension: "ragdolls/walker" loads
    // "ragdolls/walker.json".
    const std::string ragdoll = d.at("Ragdoll").get<std::string>();
    root.AddComponent<Engine::RagdollComponent>(
        Engine::RagdollComponent::LoadDescription(Engine::Resources::ResolvePath(ragdoll + ".json")));
    // The two thrusts fall back separately: a DeathPush with only ThrustZ keeps the default
    // ThrustY.
    float thrustY = Level::Unit::UnitPhysicsView::kDefaultThrustY;
    float thrustZ = Level::Unit::UnitPhysicsView::kDefaultThrustZ;
    if (auto push = d.find("DeathPush"); push != d.end()) {
        thrustY = NumberOr(*push, "ThrustY", thrustY);
        thrustZ = NumberOr(*push, "ThrustZ", thrustZ);
    }
    auto& physics = root.AddComponent<Level::Unit::UnitPhysicsView>(thrustY, thrustZ);

    auto& agent = root.AddComponent<Engine::NavMeshAgent>();
    const Engine::Json::Value& nav = d.at("NavAgent");
    agent.SetRadius(nav.at("Radius").get<float>());
    agent.SetHeight(nav.at("Height").get<float>());
    // The same speed set the Walk playback rate above. Changing it here alone would make the feet
    // slide.
    agent.SetSpeed(walkSpeed);
    agent.SetAngularSpeed(360.0f);
    agent.SetEnabled(false);

    // The blood effect is hung on this node, which makes it one of the carried bones that follow
    // the pose.
    Transform& aim = RequireNode(tree, d.at("AimNode").get<std::string>(), source, "AimNode");
    tree.Parts.PhysicsView = &physics;
    tree.Parts.Animator = &animator;
    tree.Parts.NavAgent = &agent;
    tree.Parts.HealthBar = &AddHealthBar(root.GetTransform(), d.at("HealthBarHeight").get<float>());
    tree.Parts.BloodEffect = &AddBlood(aim);
    return tree;
}

}  // namespace Game::Prefabs
