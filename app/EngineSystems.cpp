// The engine's services in their phases. Which services exist is decided by the build (the
// BRINDLEFORT_HAS_* definitions come from app/CMakeLists.txt), so that the app keeps building
// while services are added to the tree.

#include "app/EngineSystems.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Window.h"
#include "engine/tween/Tween.h"

#include <epoxy/gl.h>

#if BRINDLEFORT_HAS_SCENE
#include "engine/scene/World.h"
#endif
#if BRINDLEFORT_HAS_PHYSICS
#include "engine/physics/PhysicsWorld.h"
#endif

namespace Engine {

void AddEngineSystems(FrameLoop& loop) {
    std::string wired = "tweens";

#if BRINDLEFORT_HAS_SCENE
    loop.AddSystem(Phase::FixedSteps, "behaviours.FixedUpdate", [] { World::Get().RunFixedUpdate(); },
                   FrameLoop::kOrderFixedUpdate);
    loop.AddSystem(Phase::Update, "behaviours.Update", [] { World::Get().RunUpdate(); });
    // RunRoutines also runs the work posted to MainThread.
    loop.AddSystem(Phase::Routines, "behaviours.Routines", [] { World::Get().RunRoutines(); });
    loop.AddSystem(Phase::LateUpdate, "behaviours.LateUpdate", [] { World::Get().RunLateUpdate(); });
    loop.AddSystem(Phase::Destroy, "scene.FlushDestroyed", [] { World::Get().FlushDestroyed(); });
    wired += ", scene";
#else
    loop.AddSystem(Phase::Routines, "MainThread", [] { MainThread::RunPending(); });
#endif

#if BRINDLEFORT_HAS_PHYSICS
    loop.AddSystem(Phase::FixedSteps, "physics.Step", [] { Physics::PhysicsWorld::Main().Step(Time::FixedDeltaTime()); },
                   FrameLoop::kOrderPhysics);
    wired += ", physics";
#endif

    loop.AddSystem(Phase::Tweens, "tweens", [] { TweenManager::Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });

#if !defined(BRINDLEFORT_HAS_RENDER) || !BRINDLEFORT_HAS_RENDER
    // Until a renderer draws the frame, the window shows a cleared screen instead of garbage.
    if (Window* window = loop.GetWindow(); window && !window->IsOffscreen()) {
        loop.AddSystem(Phase::Render, "clear", [] {
            glClearColor(0.08f, 0.09f, 0.1f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        });
    }
#endif

    Log::Info("Frame loop: wired " + wired);
}

}  // namespace Engine
