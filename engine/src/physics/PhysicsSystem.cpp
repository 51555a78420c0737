/*
 * Starts, steps and stops the main physics world and keeps scene objects in line with it. Start
 * attaches two listeners to the world: one flushes ragdolls and brings kinematic and static bodies
 * up to date with the scene before a step, the other copies moved dynamic bodies back afterwards.
 * Stop detaches the listed components before the world goes away.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollComponent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"

#include "PhysicsRegistry.h"

#include <memory>
#include <stdexcept>

namespace Engine {

struct PhysicsSync {
    // _ragdoll is cleared before UpdateRegistration, which lists only bodies outside a ragdoll; an
    // enabled part therefore joins the Rigidbodies list here.
    static void Drop(RagdollComponent& ragdoll) {
        for (Rigidbody* body : ragdoll._bodies) {
            body->_ragdoll = nullptr;
            body->_body = nullptr;
            body->UpdateRegistration();
        }
        for (Collider* collider : ragdoll._colliders) collider->_ragdoll = nullptr;
        ragdoll._bodies.clear();
        ragdoll._colliders.clear();
        ragdoll._push.clear();
        ragdoll._ragdoll.reset();
    }

    // Ragdolls go first because dropping them can add their parts to Rigidbodies, and the later
    // loops must reach those too.
    static void DropAll(PhysicsRegistry& r) {
        for (RagdollComponent* ragdoll : r.BuiltRagdolls) Drop(*ragdoll);
        for (Rigidbody* body : r.Rigidbodies) {
            if (!body->_ragdoll) body->_body = nullptr;
        }
        for (Collider* collider : r.Statics) collider->_static = nullptr;
        // The lists are cleared next: nothing stays marked as listed.
        for (RagdollComponent* ragdoll : r.BuiltRagdolls) ragdoll->_builtSlot = PhysicsRegistry::npos;
        for (RagdollComponent* ragdoll : r.Ragdolls) ragdoll->_enabledSlot = PhysicsRegistry::npos;
        for (Rigidbody* body : r.Rigidbodies) body->_registrySlot = PhysicsRegistry::npos;
        for (Collider* collider : r.Statics) collider->_registrySlot = PhysicsRegistry::npos;
    }

    static void Before() {
        PhysicsRegistry& r = PhysicsRegistry::Get();
        for (RagdollComponent* ragdoll : r.Ragdolls) ragdoll->Flush();
        for (Rigidbody* body : r.Rigidbodies) {
            // GetBody builds a missing body here, so a newly enabled one takes part in this step.
            if (body->_ragdoll || !body->GetBody()) continue;
            if (body->_kinematic) body->PullFromTransform();
        }
        for (Collider* collider : r.Statics) collider->SyncStatic();
    }

    static void After() {
        PhysicsRegistry& r = PhysicsRegistry::Get();
        for (Rigidbody* body : r.Rigidbodies) {
            // Kinematic bodies take their pose from the transform and sleeping ones have not
            // moved, so neither is written back.
            if (body->_ragdoll || !body->_body || body->_kinematic || body->_body->IsSleeping()) continue;
            body->PushToTransform();
        }
        for (RagdollComponent* ragdoll : r.Ragdolls) ragdoll->AfterStep();
    }
};

namespace PhysicsSystem {

// The time step is read at each run, so a changed fixed delta takes effect at the next one.
int Install(FrameLoop& loop) {
    return loop.AddSystem(
        Phase::FixedSteps, "physics", [] { Step(Time::FixedDeltaTime()); }, FrameLoop::kOrderPhysics);
}

void Step(float dt) { Physics::PhysicsWorld::Main().Step(dt); }

void Start() {
    if (Physics::PhysicsWorld::HasMain())
        throw std::logic_error("PhysicsSystem: already started; one Engine::Services at a time");
    auto world = std::make_unique<Physics::PhysicsWorld>();
    // Whoever steps the main world steps the scene with it.
    world->AddStepListener([](float) { PhysicsSync::Before(); }, Physics::PhysicsWorld::StepStage::Before);
    world->AddStepListener([](float) { PhysicsSync::After(); }, Physics::PhysicsWorld::StepStage::After);
    Physics::PhysicsWorld::SetMain(std::move(world));
}

void Stop() {
    PhysicsRegistry& r = PhysicsRegistry::Get();
    // Components still around let go of their bodies first (the world frees them).
    PhysicsSync::DropAll(r);
    r.BuiltRagdolls.clear();
    r.Rigidbodies.clear();
    r.Statics.clear();
    r.Ragdolls.clear();
    // Comes last, so that no listed component still points at a body when the world destroys them.
    Physics::PhysicsWorld::SetMain(nullptr);
}

bool IsRunning() { return Physics::PhysicsWorld::HasMain(); }

}  // namespace PhysicsSystem

}  // namespace Engine
