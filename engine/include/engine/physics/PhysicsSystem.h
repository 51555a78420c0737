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

// The service's life, decided by Engine::Services. Start makes the main world with the sync
// hooked into its steps (throws std::logic_error if it runs already); Stop drops it, after the
// scene's world is torn down (components still around lose their bodies).
void Start();
void Stop();
bool IsRunning();

}  // namespace PhysicsSystem

}  // namespace Engine
