// The engine's services in their phases. Which services exist is decided by the build (the
// BRINDLEFORT_HAS_* definitions come from app/CMakeLists.txt), so that the app keeps building
// while services are added to the tree.

#include "app/EngineSystems.h"

#include <epoxy/gl.h>

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Window.h"
#include "engine/tween/Tween.h"

#if BRINDLEFORT_HAS_SCENE
#include "engine/scene/World.h"
#endif
#if BRINDLEFORT_HAS_PHYSICS
#include "engine/physics/PhysicsWorld.h"
#endif
#if BRINDLEFORT_HAS_NAV
#include "engine/nav/Navigation.h"
#endif
#if BRINDLEFORT_HAS_ANIM
#include "engine/anim/AnimatorComponent.h"
#endif
#if BRINDLEFORT_HAS_RENDER
#include "engine/render/Renderer.h"
#endif
#if BRINDLEFORT_HAS_UI
#include "engine/ui/UISystem.h"
#endif
#if BRINDLEFORT_HAS_AUDIO
#include "engine/audio/Audio.h"
#endif

namespace Engine {

struct EngineSystems::Services {
#if BRINDLEFORT_HAS_RENDER
    std::unique_ptr<Renderer> renderer;
#endif
    bool audio = false;
};

EngineSystems::EngineSystems(FrameLoop& loop) : _services(std::make_unique<Services>()) {
    auto note = [this](const char* service) {
        if (!_wired.empty()) _wired += ", ";
        _wired += service;
    };
    Window* window = loop.GetWindow();

#if BRINDLEFORT_HAS_SCENE
    loop.AddSystem(
        Phase::FixedSteps, "behaviours.FixedUpdate", [] { World::Get().RunFixedUpdate(); },
        FrameLoop::kOrderFixedUpdate);
    loop.AddSystem(Phase::Update, "behaviours.Update", [] { World::Get().RunUpdate(); });
    // RunRoutines also runs the work posted to MainThread.
    loop.AddSystem(Phase::Routines, "behaviours.Routines", [] { World::Get().RunRoutines(); });
    loop.AddSystem(Phase::LateUpdate, "behaviours.LateUpdate", [] { World::Get().RunLateUpdate(); });
    loop.AddSystem(Phase::Destroy, "scene.FlushDestroyed", [] { World::Get().FlushDestroyed(); });
    note("scene");
#else
    loop.AddSystem(Phase::Routines, "MainThread", [] { MainThread::RunPending(); });
#endif

#if BRINDLEFORT_HAS_NAV
    Navigation::Install(loop);
    note("navigation");
#endif

#if BRINDLEFORT_HAS_PHYSICS
    loop.AddSystem(
        Phase::FixedSteps, "physics.Step", [] { Physics::PhysicsWorld::Main().Step(Time::FixedDeltaTime()); },
        FrameLoop::kOrderPhysics);
    note("physics");
#endif

    loop.AddSystem(Phase::Tweens, "tweens",
                   [] { TweenManager::Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
    note("tweens");

#if BRINDLEFORT_HAS_ANIM
    loop.AddSystem(Phase::Animation, "animators", [] { AnimatorComponent::UpdateAll(Time::DeltaTime()); });
    note("animators");
#endif

#if BRINDLEFORT_HAS_AUDIO
    Audio::Init(Application::IsHeadless() ? Audio::Backend::Silent : Audio::Backend::Automatic);
    _services->audio = true;
    // Voices keep real time, so a paused game's music plays on.
    loop.AddSystem(
        Phase::LateUpdate, "audio", [] { Audio::Update(Time::UnscaledDeltaTime()); }, FrameLoop::kOrderLast);
    note(Audio::IsSilent() ? "audio (silent)" : "audio");
#endif

    bool drawn = false;
#if BRINDLEFORT_HAS_RENDER
    if (window) {
        _services->renderer = std::make_unique<Renderer>(window->GetGLApi());
        _services->renderer->Install(loop);
        drawn = true;
        note("render");
    }
#endif

#if BRINDLEFORT_HAS_UI
    UI::UISystem& ui = UI::UISystem::Get();
    ui.Install(loop);  // the event system runs even headless: scripted touches reach the buttons
#if BRINDLEFORT_HAS_RENDER
    if (_services->renderer) {
        _services->renderer->AddOverlayPass("ui",
                                            [&ui](const OverlayContext& o) { ui.Render(o.ScreenSize); });
        ui.InstallWorldPass(*_services->renderer);  // world canvases, drawn by each camera
    }
#endif
    note("ui");
#endif

    // Until a renderer draws the frame, a window shows a cleared screen instead of garbage.
    if (window && !drawn && !window->IsOffscreen()) {
        loop.AddSystem(Phase::Render, "clear", [] {
            glClearColor(0.08f, 0.09f, 0.1f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        });
    }

    Log::Info("Frame loop: wired " + _wired);
}

EngineSystems::~EngineSystems() {
#if BRINDLEFORT_HAS_UI && BRINDLEFORT_HAS_RENDER
    // GL objects go while the window's context is still alive.
    if (_services->renderer) UI::UISystem::Get().ReleaseGl();
#endif
#if BRINDLEFORT_HAS_RENDER
    _services->renderer.reset();
#endif
#if BRINDLEFORT_HAS_AUDIO
    if (_services->audio) Audio::Shutdown();
#endif
}

}  // namespace Engine
