#pragma once
// A physics body on a scene object. A simulated body drives its object's transform after every
// physics step; a kinematic one follows the transform (and pushes simulated bodies aside). The
// shape is the Collider on the same object.
//
// Forces: AddForce(f) in the default Force mode is spread over the next fixed step, as in the
// usual engines (velocity += f / mass × fixed step); Impulse acts at once.
//
// The parts of a ragdoll are Rigidbodies too (RagdollComponent makes them); switching them
// between kinematic and simulated switches the ragdoll.

#include "engine/physics/Body.h"
#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class Collider;
class RagdollComponent;

class Rigidbody final : public Behaviour {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    bool IsKinematic() const { return _kinematic; }
    void SetIsKinematic(bool kinematic);
    float GetMass() const { return _mass; }
    void SetMass(float mass);
    bool GetUseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    // Fractions of velocity lost per second.
    void SetDrag(float drag);
    void SetAngularDrag(float drag);

    glm::vec3 GetVelocity();
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 GetAngularVelocity();
    glm::vec3 GetPosition();  // of the body (the collider's centre)
    glm::quat GetRotation();

    void AddForce(const glm::vec3& force, Physics::ForceMode mode = Physics::ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            Physics::ForceMode mode = Physics::ForceMode::Force);
    void AddTorque(const glm::vec3& torque, Physics::ForceMode mode = Physics::ForceMode::Force);

    bool IsSleeping();
    void Sleep();
    void WakeUp();

    // The body in the physics world, made on first use (nullptr while disabled).
    Physics::Body* GetBody();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider;
    friend class RagdollComponent;
    friend struct PhysicsSync;

    void DestroyBody();
    // Listed for the step while enabled and not a ragdoll's part.
    void UpdateRegistration();
    void ColliderChanged();
    void PullFromTransform();
    void PushToTransform();

    float _mass = 1.0f;
    bool _kinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    Physics::Body* _body = nullptr;        // owned by the main world unless part of a ragdoll
    glm::vec3 _center{0.0f};               // the collider's centre in the object's frame
    RagdollComponent* _ragdoll = nullptr;  // set on the parts of a ragdoll
    int _part = -1;
    bool _ragdollPart = false;  // made by a ragdoll (kept by clones, to be re-bound)
    bool _enabled = false;      // between OnEnable and OnDisable
    std::size_t _registrySlot = static_cast<std::size_t>(-1);  // in PhysicsRegistry::Rigidbodies
};

}  // namespace Engine
