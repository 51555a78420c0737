#pragma once
// The physics simulation (Bullet): bodies, joints, gravity and the fixed step. The frame loop
// steps it once per fixed step after the behaviours' FixedUpdate; scene components
// (Rigidbody, the colliders, Ragdoll) live in it.
//
// Usage:
//   PhysicsWorld world;                                  // or PhysicsWorld::Main()
//   Body& ground = world.CreateBody({.Type = BodyType::Static, .Collider = Shape::Box({50, 1, 50}),
//                                    .Position = {0, -1, 0}});
//   Body& crate = world.CreateBody({.Collider = Shape::Box({0.5f, 0.5f, 0.5f}), .Mass = 10,
//                                   .Position = {0, 3, 0}});
//   crate.AddForce({0, 500, 0});                         // spread over the next step
//   world.Step(0.02f);
//
// Sleeping: a simulated body slower than its sleep speeds for SleepDelay() seconds falls asleep
// and costs next to nothing until something wakes it.

#include "engine/physics/Body.h"
#include "engine/physics/Joint.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace Engine::Physics {

struct RaycastHit {
    Body* Hit = nullptr;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world the scene components use. PhysicsSystem::Start and Stop make and drop it (for
    // Engine::Services); Main() throws ServiceNotRunning outside that time.
    static PhysicsWorld& Main();
    static bool HasMain();
    static void SetMain(std::unique_ptr<PhysicsWorld> world);

    Body& CreateBody(const BodyDesc& desc);
    void DestroyBody(Body& body);
    Joint& CreateJoint(const JointDesc& desc);
    void DestroyJoint(Joint& joint);

    // Advances the simulation by exactly one step of dt seconds (no sub-stepping: the frame loop
    // already calls it once per fixed step).
    void Step(float dt);
    // Called before or after every step, in order of registration (the scene components put
    // kinematic bodies where their objects are before, and read simulated ones back after).
    enum class StepStage { Before, After };
    int AddStepListener(std::function<void(float dt)> listener, StepStage stage = StepStage::After);
    void RemoveStepListener(int id);

    void SetGravity(const glm::vec3& gravity);
    glm::vec3 Gravity() const;
    // Seconds a body must stay below its sleep speeds before it sleeps (default 0.5).
    void SetSleepDelay(float seconds);
    float SleepDelay() const;
    // Constraint solver iterations per step (default 8).
    void SetSolverIterations(int iterations);

    std::optional<RaycastHit> Raycast(const glm::vec3& from, const glm::vec3& direction,
                                      float maxDistance) const;

    std::size_t BodyCount() const { return _bodies.size(); }
    // A body by index in [0, BodyCount()), for walking them all (state hashes, tools); the order
    // is the same on every run that made and destroyed the same bodies.
    const Body& BodyAt(std::size_t index) const { return *_bodies.at(index); }
    std::size_t JointCount() const { return _joints.size(); }
    // Bodies taking part in the simulation (parked ones, kinematic without collision, are not).
    std::size_t SimulatedObjectCount() const;
    // Simulated bodies that are currently awake.
    std::size_t AwakeBodyCount() const;
    float SimulatedTime() const { return _time; }
    // Unique per world made in this process (each start of the physics service makes a new one).
    std::uint64_t Id() const { return _id; }

    // Escape hatch to the Bullet world, for the physics module's own sources and benchmarks
    // against Bullet itself; Bullet's headers are not on the game's include path.
    btDiscreteDynamicsWorld& Native() { return *_world; }

private:
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::vector<std::unique_ptr<Body>> _bodies;
    std::vector<std::unique_ptr<Joint>> _joints;
    struct Listener {
        int Id;
        StepStage Stage;
        std::function<void(float)> Fn;
    };
    std::vector<Listener> _listeners;
    int _nextListener = 1;
    float _time = 0.0f;
    std::uint64_t _id;
};

}  // namespace Engine::Physics
