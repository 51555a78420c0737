#include "ChaseCrowd.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ModelNodeTree.h"
#include "engine/base/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RagdollComponent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModel.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Showcase {

using namespace Engine;

namespace {

constexpr float kTargetSpeed = 4.0f;
constexpr float kDeadTime = 5.0f;
constexpr int kDeathsPerSecond = 3;
// The death push per push body, up and back from the unit's facing (a unit view's kThrustY and
// kThrustZ, scaled to this ragdoll's 20 kg).
constexpr float kThrustY = 1400.0f;
constexpr float kThrustZ = -1100.0f;

GameObject* FindRoot(const char* name) {
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        if (root->GetName() == name) return root;
    return nullptr;
}

void CollectRenderers(Transform& node, std::vector<MeshRenderer*>& out) {
    for (MeshRenderer* renderer : node.GetGameObject().GetComponents<MeshRenderer>()) out.push_back(renderer);
    for (Transform* child : node.GetChildren()) CollectRenderers(*child, out);
}

}  // namespace

ChaseCrowd::ChaseCrowd(int agents, std::uint32_t seed) : _rng(seed * 2654435761u + 1u) {
    BuildLevel();
    SpawnTarget();
    SpawnZombies(agents);
}

ChaseCrowd::~ChaseCrowd() = default;

float ChaseCrowd::Random01() {
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    return float(_rng & 0xffffff) / float(0x1000000);
}

void ChaseCrowd::BuildLevel() {
    GameObject* ground = FindRoot("Ground");
    if (!ground) throw std::runtime_error("showcase --chase: the yard (object \"Ground\") is missing");
    // Every rigid mesh of the yard (the merged draws on the root itself excepted) as a box of
    // its world bounds: flat tiles are the walkable ground, everything taller blocks.
    std::vector<MeshRenderer*> renderers;
    for (Transform* child : ground->GetTransform().GetChildren()) CollectRenderers(*child, renderers);
    Nav::NavGeometry geometry;
    GameObject& colliders = GameObject::Create("Yard Colliders");
    for (MeshRenderer* renderer : renderers) {
        if (!renderer->GetMesh()) continue;
        const Bounds& local = renderer->GetMesh()->GetBounds();
        const glm::mat4 world = renderer->GetTransform().GetLocalToWorldMatrix() * renderer->GetLocalMatrix();
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p((corner & 1) ? local.Max.x : local.Min.x,
                              (corner & 2) ? local.Max.y : local.Min.y,
                              (corner & 4) ? local.Max.z : local.Min.z);
            const glm::vec3 w(world * glm::vec4(p, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        const glm::vec3 half = glm::max((hi - lo) * 0.5f, glm::vec3(0.02f));
        const glm::vec3 centre = (hi + lo) * 0.5f;
        geometry.AddBox(centre, half);
        if (hi.y > 0.3f) {  // a prop: the ragdolls land on it
            GameObject& box = GameObject::Create(renderer->GetGameObject().GetName() + " Collider",
                                                 &colliders.GetTransform());
            box.GetTransform().SetPosition(centre);
            box.AddComponent<BoxCollider>(half * 2.0f);
        }
    }
    GameObject& floor = GameObject::Create("Ground Collider", &colliders.GetTransform());
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>(glm::vec3(48.0f, 1.0f, 48.0f));

    Nav::NavMeshSettings settings;
    settings.AgentRadius = 0.35f;
    Nav::NavMesh mesh = Nav::NavMesh::Bake(geometry, settings);
    Log::Info("showcase: navigation mesh of " + std::to_string(mesh.PolygonCount()) + " polygons from " +
              std::to_string(renderers.size()) + " meshes");
    Navigation::SetMesh(std::move(mesh), {.MaxAgents = 4096, .MaxAgentRadius = 0.5f});
}

void ChaseCrowd::SpawnTarget() {
    auto gpu = RenderModel::Get(Resources::ResolvePath("models/SurvivorRanger.glb").string());
    auto controller = std::make_shared<Anim::AnimatorController>(
        gpu->ModelPtr(),
        std::vector<Anim::AnimatorLayerDesc>{
            {"TwoHanded", {{"Idle", "TwoHanded_Idle"}, {"Walk", "TwoHanded_Walk"}}, "Idle", 1.0f}});
    std::vector<Transform*> nodes;
    GameObject& root = CreateModelNodeTree(gpu->Model(), nullptr, &nodes);
    _targetAnimator = &root.AddComponent<AnimatorComponent>(controller);
    gpu->AddRenderers(nodes);
    root.GetTransform().SetPosition({0.0f, 0.0f, -12.0f});
    // Moved by code: kept on the mesh and seen by the crowd.
    root.AddComponent<NavMeshAgent>().SetRadius(0.4f);
    _target = &root.GetTransform();
}

glm::vec3 ChaseCrowd::SpawnPoint() {
    // On the yard's edge, away from the survivor.
    for (int attempt = 0; attempt < 32; ++attempt) {
        const float a = Random01() * glm::two_pi<float>();
        const glm::vec3 p(std::cos(a) * 19.0f, 0.0f, std::sin(a) * 19.0f);
        if (glm::length(p - _target->GetPosition()) < 10.0f) continue;
        if (auto on = Navigation::GetMesh()->NearestPoint(p, {2.0f, 1.0f, 2.0f})) return *on;
    }
    return glm::vec3(-18.0f, 0.0f, -18.0f);
}

void ChaseCrowd::SpawnZombies(int count) {
    const auto description =
        RagdollComponent::LoadDescription(Resources::ResolvePath("Ragdolls/Humanoid.json"));
    for (int i = 0; i < count; ++i) {
        const ZombieKind& kind = _kinds.Kinds()[std::size_t(i) % _kinds.Kinds().size()];
        Zombie z;
        GameObject& root = CreateModelNodeTree(kind.Gpu->Model(), nullptr, &z.Nodes);
        z.Animator = &root.AddComponent<AnimatorComponent>(kind.Controller);
        kind.Gpu->AddRenderers(z.Nodes);
        z.Ragdoll = &root.AddComponent<RagdollComponent>(description);
        root.GetTransform().SetPosition(SpawnPoint());
        z.Agent = &root.AddComponent<NavMeshAgent>();
        z.Speed = 1.6f + kind.Speed * 1.2f;
        z.Agent->SetSpeed(z.Speed);
        z.Agent->SetRadius(0.35f);
        z.Agent->SetAngularSpeed(360.0f);
        z.Animator->Play("Walk", 0, Random01());
        z.Root = &root.GetTransform();
        _zombies.push_back(std::move(z));
    }
}

void ChaseCrowd::MoveTarget(float dt) {
    glm::vec3 move(Input::GetAxisRaw("Horizontal"), 0.0f, Input::GetAxisRaw("Vertical"));
    if (Input::GetMouseButton(0) && Camera::Main()) {
        // Towards the ground point under the mouse.
        const Ray ray = Camera::Main()->ScreenPointToRay(Input::MousePosition());
        if (ray.Direction.y < -1e-3f) {
            const glm::vec3 hit = ray.Origin + ray.Direction * (-ray.Origin.y / ray.Direction.y);
            const glm::vec3 to = hit - _target->GetPosition();
            if (glm::length(glm::vec2(to.x, to.z)) > 0.3f) move = glm::vec3(to.x, 0.0f, to.z);
        }
    }
    if (glm::length(move) > 0.05f) {
        _autopilot = 3.0f;  // the player drives; the autopilot waits for three idle seconds
        move = glm::normalize(move);
    } else if ((_autopilot -= dt) <= 0.0f) {
        // Untouched: a loop round the yard, weaving between the props.
        const float a = _time * kTargetSpeed / 13.0f;
        const glm::vec3 aim(std::cos(a) * 13.0f, 0.0f, std::sin(a) * 11.0f);
        const glm::vec3 to = aim - _target->GetPosition();
        move = glm::length(to) > 0.2f ? glm::normalize(glm::vec3(to.x, 0.0f, to.z)) : glm::vec3(0.0f);
    } else {
        move = glm::vec3(0.0f);
    }
    const bool walking = glm::length(move) > 0.0f;
    if (walking) {
        _target->SetPosition(_target->GetPosition() + move * kTargetSpeed * dt);
        _target->SetRotation(glm::quatLookAtLH(move, glm::vec3(0, 1, 0)));
    }
    if (walking != _targetWalking) {
        _targetAnimator->Play(walking ? "Walk" : "Idle", 0, 0.0f);
        _targetWalking = walking;
    }
}

void ChaseCrowd::Kill(Zombie& z) {
    // As a unit view dies: the ragdoll takes over from the animator, and a push up and back.
    for (Rigidbody* body : z.Ragdoll->GetRigidbodies()) body->SetIsKinematic(false);
    for (Collider* collider : z.Ragdoll->GetColliders()) collider->SetEnabled(true);
    z.Animator->SetEnabled(false);
    z.Agent->SetIsStopped(true);
    z.Agent->SetEnabled(false);
    const glm::vec3 push = z.Root->Forward() * kThrustZ + z.Root->Up() * kThrustY;
    for (Rigidbody* body : z.Ragdoll->GetPushBodies()) body->AddForce(push);
    z.DeadSince = _time;
    ++_deaths;
}

void ChaseCrowd::Respawn(Zombie& z) {
    // Back to the pool and out again at the yard's edge: animated, with a limp ragdoll.
    z.Root->GetGameObject().SetActive(false);
    z.Root->SetPosition(SpawnPoint());
    z.Root->GetGameObject().SetActive(true);
    z.Animator->SetEnabled(true);
    z.Agent->SetEnabled(true);
    z.Agent->SetSpeed(z.Speed);
    z.Agent->SetRadius(0.35f);
    z.Agent->SetAngularSpeed(360.0f);
    z.Agent->SetDestination(_target->GetPosition());
    z.Animator->Play("Walk", 0, Random01());
    z.Walking = true;
    z.DeadSince = -1.0f;
}

void ChaseCrowd::Update(float dt) {
    _time += dt;
    MoveTarget(dt);

    // The chase: every living zombie told where the survivor is, once a second, all in the same
    // frame (the crowd spreads the planning over the next frames).
    if (_time >= _nextRetarget) {
        _nextRetarget = _time + 1.0f;
        for (Zombie& z : _zombies)
            if (z.DeadSince < 0.0f) z.Agent->SetDestination(_target->GetPosition());
    }

    // A few deaths a second, among the nearest living ones so they are seen.
    if (_time >= _nextDeaths) {
        _nextDeaths = _time + 1.0f;
        for (int k = 0; k < kDeathsPerSecond; ++k) {
            Zombie* pick = nullptr;
            float best = 1e9f;
            for (Zombie& z : _zombies) {
                if (z.DeadSince >= 0.0f) continue;
                const float d =
                    glm::length(z.Root->GetPosition() - _target->GetPosition()) + Random01() * 2.0f;
                if (d < best) {
                    best = d;
                    pick = &z;
                }
            }
            if (pick) Kill(*pick);
        }
    }

    for (Zombie& z : _zombies) {
        if (z.DeadSince >= 0.0f) {
            // The skin follows the ragdoll's bones by itself while the animator is off.
            if (_time - z.DeadSince >= kDeadTime) Respawn(z);
            continue;
        }
        const bool walking = glm::length(z.Agent->GetVelocity()) > 0.3f;
        if (walking != z.Walking) {
            z.Animator->Play(walking ? "Walk" : "Idle", 0, Random01());
            z.Walking = walking;
        }
    }
}

}  // namespace Showcase
