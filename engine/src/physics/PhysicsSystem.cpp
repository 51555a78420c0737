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
    static void Drop(RagdollComponent& ragdoll) {
        for (Rigidbody* body : ragdoll._bodies) {
            body->_ragdoll = nullptr;
            body->_body = nullptr;
        }
        for (Collider* collider : ragdoll._colliders) collider->_ragdoll = nullptr;
        ragdoll._bodies.clear();
        ragdoll._colliders.clear();
        ragdoll._push.clear();
        ragdoll._ragdoll.reset();
    }

    static void DropAll(PhysicsRegistry& r) {
        for (RagdollComponent* ragdoll : r.BuiltRagdolls) Drop(*ragdoll);
        for (Rigidbody* body : r.Rigidbodies) {
            if (!body->_ragdoll) body->_body = nullptr;
        }
        for (Collider* collider : r.Statics) collider->_static = nullptr;
    }

    static void Before() {
        PhysicsRegistry& r = PhysicsRegistry::Get();
        for (RagdollComponent* ragdoll : r.Ragdolls) ragdoll->Flush();
        for (Rigidbody* body : r.Rigidbodies) {
            if (body->_ragdoll || !body->GetBody()) continue;
            if (body->_kinematic) body->PullFromTransform();
        }
        for (Collider* collider : r.Statics) collider->SyncStatic();
    }

    static void After() {
        PhysicsRegistry& r = PhysicsRegistry::Get();
        for (Rigidbody* body : r.Rigidbodies) {
            if (body->_ragdoll || !body->_body || body->_kinematic || body->_body->IsSleeping()) continue;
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

void HookPhysicsSync(Physics::PhysicsWorld& world) {
    world.AddStepListener([](float) { PhysicsSync::Before(); }, Physics::PhysicsWorld::StepStage::Before);
    world.AddStepListener([](float) { PhysicsSync::After(); }, Physics::PhysicsWorld::StepStage::After);
}

namespace PhysicsSystem {

int Install(FrameLoop& loop) {
    return loop.AddSystem(
        Phase::FixedSteps, "physics", [] { Step(Time::FixedDeltaTime()); }, FrameLoop::kOrderPhysics);
}

void Step(float dt) {
    PhysicsRegistry::Get();  // hooks the sync into the main world if nothing has yet
    Physics::PhysicsWorld::Main().Step(dt);
}

void Reset() {
    PhysicsRegistry& r = PhysicsRegistry::Get();
    // Components that outlive the world let go of their bodies first (the world frees them).
    PhysicsSync::DropAll(r);
    r.BuiltRagdolls.clear();
    r.Rigidbodies.clear();
    r.Statics.clear();
    r.Ragdolls.clear();
    r.HookedWorld = 0;
    Physics::PhysicsWorld::ResetMain();
}

}  // namespace PhysicsSystem

}  // namespace Engine
