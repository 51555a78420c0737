/*
 * Loads four zombie models with an animator controller each, then spawns zombies on rings and
 * walks them round circles. The constructor fills _kinds, which Spawn goes through in turn. Spawn
 * fixes each agent's radius, starting angle and angular speed, and Update turns those numbers into
 * a position and a facing every frame. ChaseCrowd uses only the constructor and Kinds, so its
 * _agents stays empty.
 */
#include "Crowd.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ModelNodeTree.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <random>

namespace Showcase {

using namespace Engine;

Crowd::Crowd() {
    const std::pair<const char*, float> kinds[] = {
        {"ZombieWalker", 0.9f}, {"ZombieRunner", 1.8f}, {"ZombieHeavy", 0.7f}, {"ZombieSmall", 1.3f}};
    for (auto [name, speed] : kinds) {
        ZombieKind kind;
        kind.Model = name;
        kind.Speed = speed;
        kind.Gpu = RenderModel::Get(Resources::ResolvePath(std::string("models/") + name + ".glb").string());
        // A crowd's shadows are read as a whole: joint boxes cast them at a fraction of the cost.
        for (const RenderModel::Part& part : kind.Gpu->Parts()) part.MaterialPtr->ProxyShadows = true;
        kind.Controller = std::make_shared<Anim::AnimatorController>(
            kind.Gpu->ModelPtr(),
            std::vector<Anim::AnimatorLayerDesc>{
                {"Base",
                 {{"Idle", "Idle"}, {"Walk", "Walk"}, {"Attack", "Attack", false, "Walk"}},
                 "Walk",
                 1.0f}});
        _kinds.push_back(std::move(kind));
    }
}

void Crowd::Spawn(int count, std::uint32_t seed, float innerRadius) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Rings of growing radius, each holding as many as fit at about 1.3 m apart.
    float radius = innerRadius;
    // At 9 m the circumference gives 56.5 / 1.3 = 43.5, so 43 fit; the next ring, at 10.6 m, takes
    // 51. A radius too small for even one gives 0, and the loop then steps outwards before it
    // places the first zombie.
    int onRing = 0, ringCapacity = int(glm::two_pi<float>() * radius / 1.3f);
    for (int i = 0; i < count; ++i) {
        if (onRing == ringCapacity) {
            radius += 1.6f;
            onRing = 0;
            ringCapacity = int(glm::two_pi<float>() * radius / 1.3f);
        }
        const ZombieKind& kind = _kinds[std::size_t(i) % _kinds.size()];
        std::vector<Transform*> nodes;
        GameObject& root = CreateModelNodeTree(kind.Gpu->Model(), nullptr, &nodes);
        auto& animator = root.AddComponent<AnimatorComponent>(kind.Controller);
        animator.SetBoneWrites(AnimatorComponent::BoneWrites::Carried);  // nothing hangs off their bones
        kind.Gpu->AddRenderers(nodes);
        // Every third one shuffles in place; the rest walk their circle one way or the other.
        const bool inPlace = i % 3 == 2;
        // Among those in place, an odd i idles and an even i walks on the spot: i = 5 idles, i = 2
        // walks.
        animator.Play(inPlace && i % 2 ? "Idle" : "Walk", 0, unit(rng) * 2.0f);
        Agent agent;
        agent.Root = &root.GetTransform();
        agent.Animator = &animator;
        // Each zombie draws from rng three times, in the order start time, radius, angle. Adding
        // or moving a draw changes the whole layout for a given seed.
        agent.Radius = radius + (unit(rng) - 0.5f) * 0.6f;
        agent.Angle = (float(onRing) + unit(rng) * 0.5f) / float(ringCapacity) * glm::two_pi<float>();
        float direction = (i / 4) % 2 ? 1.0f : -1.0f;
        // Dividing by the radius turns metres per second into radians per second: a runner's 1.8
        // on a 9 m circle is 0.2. The direction flips every four zombies, one full round of the
        // kinds, so each kind walks both ways.
        agent.AngularSpeed = inPlace ? 0.0f : direction * kind.Speed / agent.Radius;
        _agents.push_back(agent);
        ++onRing;
    }
    // A zero step puts everyone on their ring at once, without waiting for the first frame.
    Update(0.0f);
}

void Crowd::Update(float dt) {
    for (Agent& a : _agents) {
        a.Angle += a.AngularSpeed * dt;
        glm::vec3 position = a.Centre + glm::vec3(std::cos(a.Angle), 0.0f, std::sin(a.Angle)) * a.Radius;
        // Walkers face along the circle; those in place face the centre.
        glm::vec3 heading = a.AngularSpeed == 0.0f ? -glm::vec3(std::cos(a.Angle), 0.0f, std::sin(a.Angle))
                                                   : glm::vec3(-std::sin(a.Angle), 0.0f, std::cos(a.Angle)) *
                                                         (a.AngularSpeed > 0 ? 1.0f : -1.0f);
        a.Root->SetPosition(position);
        a.Root->SetRotation(glm::quatLookAtLH(glm::normalize(heading), glm::vec3(0, 1, 0)));
    }
}

std::vector<AnimatorComponent*> Crowd::Animators() const {
    std::vector<AnimatorComponent*> all;
    for (const Agent& a : _agents) all.push_back(a.Animator);
    return all;
}

}  // namespace Showcase
