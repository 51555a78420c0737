#pragma once
// The physics step of the frame loop and the bridge between scene objects and the physics
// world: before each step kinematic bodies and static colliders take their objects' placement,
// after it simulated bodies and ragdoll bones take the bodies'.
//
//   Engine::PhysicsSystem::Install(loop);   // FixedSteps, after the behaviours' FixedUpdate
//
// Everything runs in PhysicsWorld::Main(); the synchronisation is hooked into that world's
// steps, so stepping PhysicsWorld::Main() directly does the same as Step.

namespace Engine {

class FrameLoop;

namespace PhysicsSystem {

// Adds the physics step to the loop's FixedSteps phase (order kOrderPhysics).
int Install(FrameLoop& loop);
// One step of dt seconds with the scene synchronised on both sides.
void Step(float dt);
// Empties the main world; every component must be gone (World::Reset first).
void Reset();

}  // namespace PhysicsSystem

}  // namespace Engine
