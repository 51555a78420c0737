#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollComponent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"

#include "PhysicsRegistry.h"

namespace Engine {

struct PhysicsSync {
    static void Before() {
        PhysicsRegistry& r = PhysicsRegistry::Get();
        for (RagdollComponent* ragdoll : r.Ragdolls)
            ragdoll->Flush();
        for (Rigidbody* body : r.Rigidbodies) {
            if (body->_ragdoll || !body->GetBody())
                continue;
            if (body->_kinematic)
                body->PullFromTransform();
        }
        for (Collider* collider : r.Statics)
            collider->SyncStatic();
    }

    static void After() {
        PhysicsRegistry& r = PhysicsRegistry::Get();
        for (Rigidbody* body : r.Rigidbodies) {
            if (body->_ragdoll || !body->_body || body->_kinematic || body->_body->IsSleeping())
                continue;
            body->PushToTransform();
        }
        for (RagdollComponent* ragdoll : r.Ragdolls) {
            Physics::Ragdoll* native = ragdoll->GetRagdoll();
            // A sleeping ragdoll's bones were written on its last awake step.
            if (native && native->IsSimulated() && (!native->IsAtRest() || !ragdoll->_wroteAtRest)) {
                ragdoll->WriteBones();
                ragdoll->_wroteAtRest = native->IsAtRest();
            }
        }
    }
};

namespace PhysicsSystem {

int Install(FrameLoop& loop) {
    return loop.AddSystem(Phase::FixedSteps, "physics", [] { Step(Time::FixedDeltaTime()); }, FrameLoop::kOrderPhysics);
}

void Step(float dt) {
    PhysicsSync::Before();
    Physics::PhysicsWorld::Main().Step(dt);
    PhysicsSync::After();
}

void Reset() {
    PhysicsRegistry& r = PhysicsRegistry::Get();
    r.Rigidbodies.clear();
    r.Statics.clear();
    r.Ragdolls.clear();
    Physics::PhysicsWorld::ResetMain();
}

}  // namespace PhysicsSystem

}  // namespace Engine
