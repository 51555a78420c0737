/*
 * Forwards the unit's questions about its ragdoll to the RagdollComponent on the same object. The
 * component is looked up on every call and not stored, so there is no pointer to remap when the
 * unit is cloned.
 */
#include "game/level/unit/UnitPhysicsView.h"

#include "engine/physics/RagdollComponent.h"
#include "engine/scene/GameObject.h"

namespace Game::Level::Unit {

namespace {
// Named empty lists let the getters return a reference even without a ragdoll, and callers can
// loop without a check.
const std::vector<Engine::Rigidbody*> kNoBodies;
const std::vector<Engine::Collider*> kNoColliders;
}  // namespace

Engine::RagdollComponent* UnitPhysicsView::Ragdoll() const {
    return GetComponent<Engine::RagdollComponent>();
}

const std::vector<Engine::Rigidbody*>& UnitPhysicsView::RigidBodies() const {
    Engine::RagdollComponent* ragdoll = Ragdoll();
    return ragdoll ? ragdoll->GetRigidbodies() : kNoBodies;
}

const std::vector<Engine::Rigidbody*>& UnitPhysicsView::RigidBodiesAddForce() const {
    Engine::RagdollComponent* ragdoll = Ragdoll();
    return ragdoll ? ragdoll->GetPushBodies() : kNoBodies;
}

const std::vector<Engine::Collider*>& UnitPhysicsView::Colliders() const {
    Engine::RagdollComponent* ragdoll = Ragdoll();
    return ragdoll ? ragdoll->GetColliders() : kNoColliders;
}

}  // namespace Game::Level::Unit
