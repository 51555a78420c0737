#pragma once
// A unit's ragdoll as the unit view sees it: every ragdoll body and collider, the bodies that
// take the death push, and the push's strengths. The bodies are those of the RagdollComponent
// on the same object (made when it wakes); the strengths come from the unit's template.

#include "engine/scene/Behaviour.h"

#include <vector>

namespace Engine {
class Collider;
class RagdollComponent;
class Rigidbody;
}  // namespace Engine

namespace Game::Level::Unit {

class UnitPhysicsView : public Engine::Behaviour {
public:
    // The push of a unit whose template gives none: a hard shove up and back. Against a 20 kg
    // ragdoll in the force mode these throw it tens of metres; templates set their own.
    static constexpr float kDefaultThrustY = 10000.0f;
    static constexpr float kDefaultThrustZ = -8000.0f;

    UnitPhysicsView() = default;
    UnitPhysicsView(float thrustY, float thrustZ) : _kThrustY(thrustY), _kThrustZ(thrustZ) {}

    // Upward part of the death push, per pushed body.
    float kThrustY() const { return _kThrustY; }
    // Forward part of the death push, per pushed body; negative throws the body backwards.
    float kThrustZ() const { return _kThrustZ; }

    // Empty while the unit has no ragdoll (or before it woke).
    const std::vector<Engine::Rigidbody*>& RigidBodies() const;
    const std::vector<Engine::Rigidbody*>& RigidBodiesAddForce() const;
    const std::vector<Engine::Collider*>& Colliders() const;

private:
    Engine::RagdollComponent* Ragdoll() const;

    float _kThrustY = kDefaultThrustY;
    float _kThrustZ = kDefaultThrustZ;
};

}  // namespace Game::Level::Unit
