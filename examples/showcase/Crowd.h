#pragma once
// The showcase's crowd of zombies: every kind, spawned on rings around the survivors, each
// walking its own circle (or shuffling in place) with its animation started at a random time so
// no two move in step. All of the crowd's per-frame work is in Update: a navigation-driven crowd
// (zombies chasing a target) replaces just that function.

#include "engine/anim/AnimatorController.h"
#include "engine/render/RenderModel.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AnimatorComponent;
class Transform;
}  // namespace Engine

namespace Showcase {

struct ZombieKind {
    std::string Model;   // models/<Model>.glb
    float Speed = 1.0f;  // world units per second along the circle
    std::shared_ptr<const Engine::RenderModel> Gpu;
    std::shared_ptr<const Engine::Anim::AnimatorController> Controller;
};

class Crowd {
public:
    // Loads the four kinds (Walker, Runner, Heavy, Small). Needs a GL context.
    Crowd();

    // Spawns `count` zombies, kinds in turn, on rings from innerRadius outwards. Deterministic
    // for a given seed.
    void Spawn(int count, std::uint32_t seed, float innerRadius = 9.0f);
    // Moves every zombie along its path and faces it the way it goes (time in seconds).
    void Update(float dt);

    std::size_t Size() const { return _agents.size(); }
    const std::vector<ZombieKind>& Kinds() const { return _kinds; }
    // The animators of the crowd (what the animation phase advances).
    std::vector<Engine::AnimatorComponent*> Animators() const;

private:
    struct Agent {
        Engine::Transform* Root = nullptr;
        Engine::AnimatorComponent* Animator = nullptr;
        glm::vec3 Centre{0.0f};
        float Radius = 0.0f;
        float Angle = 0.0f;         // radians along the circle
        float AngularSpeed = 0.0f;  // radians per second; 0 walks in place
    };

    std::vector<ZombieKind> _kinds;
    std::vector<Agent> _agents;
};

}  // namespace Showcase
