#pragma once
// The showcase level: a yard of ground tiles and props under a warm low sun, four survivors back
// to back at its centre holding guns (muzzle flashes, tracer bullets with trails), a range ring
// drawn with the line renderer, a crowd of zombies of every kind around them, blood splashes,
// and a camera high behind looking down at about 55 degrees. Also the benchmark's workload.

#include "Crowd.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class AnimatorComponent;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Showcase {

struct Options {
    int Agents = 120;
    std::uint32_t Seed = 1;
    bool Props = true;
    bool Effects = true;
    bool Hud = true;  // a corner HUD with weapon icons (drawn by the UI overlay)
};

class Scene {
public:
    // Builds everything in the active scene. Needs a GL context (models are uploaded).
    explicit Scene(const Options& options);

    // Per-frame play: the crowd moves, survivors fire in turn, bullets fly, blood splashes.
    void Update(float dt);

    Crowd& GetCrowd() { return _crowd; }
    Engine::GameObject& CameraObject() { return *_camera; }

private:
    struct Shooter {
        Engine::Transform* Root = nullptr;
        Engine::AnimatorComponent* Animator = nullptr;
        int Layer = 0;
        Engine::ParticleSystem* Flash = nullptr;
        Engine::Transform* Muzzle = nullptr;
        float NextShot = 0.0f;
    };
    struct Bullet {
        Engine::Transform* Body = nullptr;
        glm::vec3 Velocity{0.0f};
        float Life = 0.0f;
    };

    void BuildLevel(std::uint32_t seed);
    void BuildSurvivors();
    void BuildEffects();
    void BuildHud();
    void Fire(Shooter& shooter);

    Options _options;
    Crowd _crowd;
    Engine::GameObject* _camera = nullptr;
    std::vector<Shooter> _shooters;
    std::vector<Bullet> _bullets;
    std::vector<Engine::ParticleSystem*> _blood;
    float _time = 0.0f;
    float _nextSplash = 0.3f;
    std::uint32_t _rng = 12345;
};

}  // namespace Showcase
