#pragma once
// The engine's services wired into the frame loop's phases, and the renderer made for the run
// when there is a GL context. The services themselves live in an Engine::Services
// (engine/services/Services.h), made before this and torn down after it. Phases as FrameLoop.h
// lists them:
//
//   Input       -
//   FixedSteps  behaviours.FixedUpdate, then physics.Step
//   Update      ui.events (first), behaviours.Update
//   Routines    behaviours.Routines (with MainThread work)
//   Tweens      tweens
//   Animation   animators
//   LateUpdate  behaviours.LateUpdate, audio (last)
//   Render      render (the UI as its overlay), or a plain clear while no renderer is built
//   Destroy     scene.FlushDestroyed
//
// Only the services built into this tree are wired; the list is logged at start-up. Destroy
// the EngineSystems before the loop (it holds GL objects of the loop's window).

#include <memory>
#include <string>

namespace Engine {

class FrameLoop;

class EngineSystems {
public:
    // Throws what the renderer throws when it cannot start (a shader that does not compile).
    explicit EngineSystems(FrameLoop& loop);
    ~EngineSystems();
    EngineSystems(const EngineSystems&) = delete;
    EngineSystems& operator=(const EngineSystems&) = delete;

    // The services wired, comma separated ("scene, physics, tweens, ...").
    const std::string& Wired() const { return _wired; }

private:
    struct Services;
    std::unique_ptr<Services> _services;
    std::string _wired;
};

}  // namespace Engine
