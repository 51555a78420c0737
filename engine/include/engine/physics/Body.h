#pragma once
// One rigid body of a PhysicsWorld: static (level colliders), kinematic (moved by its owner,
// pushes simulated bodies aside) or simulated (driven by forces, gravity and contacts). A body
// has exactly one collider shape, centred on the body's own frame; components that want the
// collider off-centre keep that offset themselves.
//
// Bodies are owned by their world (PhysicsWorld::CreateBody / DestroyBody); everyone else holds
// plain pointers that live until DestroyBody.

#include "engine/physics/Shape.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

class btRigidBody;

namespace Engine::Physics {

class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };

// How AddForce acts, as in the usual engines:
//   Force           newtons, spread over the next fixed step (velocity += F / m * dt)
//   Acceleration    metres per second squared over the next fixed step, mass ignored
//   Impulse         newton-seconds, at once (velocity += I / m)
//   VelocityChange  metres per second, at once, mass ignored
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct BodyDesc {
    BodyType Type = BodyType::Dynamic;
    std::shared_ptr<const Shape> Collider;  // required
    float Mass = 1.0f;                      // kilograms; ignored for static bodies
    glm::vec3 Position{0.0f};               // world position of the body's frame
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float LinearDamping = 0.0f;  // fraction of velocity lost per second, 0..1
    float AngularDamping = 0.05f;
    float Friction = 0.6f;
    float Restitution = 0.0f;
    bool CollisionEnabled = true;
    bool UseGravity = true;
    // Bodies with the same non-zero group never collide with each other (a ragdoll's limbs).
    int CollisionGroup = 0;
    // Below these speeds (m/s, rad/s) for the world's sleep delay a simulated body falls asleep.
    float SleepLinearSpeed = 0.8f;
    float SleepAngularSpeed = 1.0f;
    void* UserData = nullptr;  // the owner's pointer, returned by raycasts
};

class Body {
public:
    Body(PhysicsWorld& world, const BodyDesc& desc);
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    BodyType Type() const { return _type; }
    bool IsKinematic() const { return _type == BodyType::Kinematic; }
    // Switches between kinematic and simulated; static bodies cannot change type.
    void SetKinematic(bool kinematic);
    // Both at once: one re-insertion into the world instead of two (ragdolls switch this way).
    void SetKinematicAndCollision(bool kinematic, bool collisionEnabled);

    float Mass() const { return _mass; }
    void SetMass(float kilograms);
    const Shape& Collider() const { return *_shape; }

    // A body whose collision is off touches nothing; a kinematic one with collision off is taken
    // out of the simulation entirely and costs nothing per step.
    bool IsCollisionEnabled() const { return _collisionEnabled; }
    void SetCollisionEnabled(bool enabled);
    void SetUseGravity(bool useGravity);
    bool UsesGravity() const { return _useGravity; }
    void SetDamping(float linear, float angular);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Moves the body at once, without sweeping through what lies between (a teleport); clears
    // nothing else. Kinematic bodies moved this way push nothing on the way.
    void SetPose(const glm::vec3& position, const glm::quat& rotation);
    // Kinematic bodies: the pose to reach by the end of the next step; contacts see the motion.
    void MoveKinematic(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 LinearVelocity() const;
    glm::vec3 AngularVelocity() const;
    void SetLinearVelocity(const glm::vec3& velocity);
    void SetAngularVelocity(const glm::vec3& velocity);

    // Simulated bodies only (ignored by static and kinematic ones); wakes the body.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();  // stops the body and puts it to sleep until something touches it
    void WakeUp();

    void* UserData() const { return _userData; }
    void SetUserData(void* data) { _userData = data; }
    int CollisionGroup() const { return _group; }

    // The Bullet body, for the physics module's own sources (joints, the world, ragdolls) and
    // benchmarks against Bullet itself; Bullet's headers are not on the game's include path.
    btRigidBody& Native() { return *_body; }
    const btRigidBody& Native() const { return *_body; }

private:
    friend class PhysicsWorld;
    void UpdateMembership();
    bool ChangeType(bool kinematic);
    void ApplyMassProperties();

    PhysicsWorld& _world;
    std::unique_ptr<btRigidBody> _body;
    std::shared_ptr<const Shape> _shape;
    BodyType _type;
    float _mass;
    bool _collisionEnabled;
    bool _useGravity;
    bool _inWorld = false;
    int _group;
    void* _userData;
    // The world's bookkeeping: the place in its list, and how many joints hold this body, so
    // that destroying a body costs the same however many the world has.
    std::size_t _index = 0;
    int _jointCount = 0;
};

}  // namespace Engine::Physics
