#pragma once
// The showcase's chase (--chase): zombies of every kind chase a survivor around the yard's props
// over the navigation mesh, and a few of them die every second as ragdolls thrown up and back,
// then come back from the pool at the yard's edge, animated again. The survivor walks with the
// arrow keys or WASD, or towards the ground point under a held mouse button; untouched, it runs
// a loop round the yard by itself.
//
// The yard's props become static colliders (for the ragdolls) and the navigation mesh's
// obstacles; the survivor's agent is moved by code, so it is kept on the mesh and the crowd
// steers around it.

#include "Crowd.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class AnimatorComponent;
class GameObject;
class NavMeshAgent;
class RagdollComponent;
class Transform;
}  // namespace Engine

namespace Showcase {

class ChaseCrowd {
public:
    // Builds colliders and the navigation mesh from the yard (the object named "Ground") and
    // spawns the survivor and `agents` zombies. Needs a GL context (models are uploaded).
    ChaseCrowd(int agents, std::uint32_t seed);
    ~ChaseCrowd();

    void Update(float dt);

    std::size_t Size() const { return _zombies.size(); }
    int Deaths() const { return _deaths; }

private:
    struct Zombie {
        Engine::Transform* Root = nullptr;
        Engine::AnimatorComponent* Animator = nullptr;
        Engine::NavMeshAgent* Agent = nullptr;
        Engine::RagdollComponent* Ragdoll = nullptr;
        std::vector<Engine::Transform*> Nodes;  // by model node
        float Speed = 3.0f;
        float DeadSince = -1.0f;  // game time of death; < 0 while alive
        bool Walking = true;
    };

    void BuildLevel();
    void SpawnTarget();
    void SpawnZombies(int count);
    void MoveTarget(float dt);
    void Kill(Zombie& zombie);
    void Respawn(Zombie& zombie);
    glm::vec3 SpawnPoint();
    float Random01();

    Crowd _kinds;  // the zombie kinds' models and animator controllers
    Engine::Transform* _target = nullptr;
    Engine::AnimatorComponent* _targetAnimator = nullptr;
    std::vector<Zombie> _zombies;
    float _time = 0.0f;
    float _nextRetarget = 0.0f;
    float _nextDeaths = 2.0f;
    float _autopilot = 0.0f;
    bool _targetWalking = false;
    int _deaths = 0;
    std::uint32_t _rng;
};

}  // namespace Showcase
