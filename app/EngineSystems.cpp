// The engine's services in their phases.

#include "app/EngineSystems.h"

#include "engine/base/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Window.h"
#include "engine/tween/Tween.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/audio/Audio.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

namespace Engine {

// Defined here so that the header needs no Renderer; the destructor must therefore stay in this
// file, where the type is complete. The pointer stays null in a run without a window.
struct EngineSystems::Services {
    std::unique_ptr<Renderer> renderer;
};

// The order of the blocks matters at the end: the renderer is made before the UI, because the UI
// adds its passes to it. If the Renderer's constructor throws, this class's destructor does not
// run, and the members free themselves.
EngineSystems::EngineSystems(FrameLoop& loop) : _services(std::make_unique<Services>()) {
    // Builds the list that Wired() returns: "scene" first, then ", navigation" makes it "scene,
    // navigation".
    auto note = [this](const char* service) {
        if (!_wired.empty()) _wired += ", ";
        _wired += service;
    };
    Window* window = loop.GetWindow();

    // The lambda calls World::Get() on each run instead of keeping a reference to a world. The
    // explicit order value places it against physics.Step, which shares the phase.
    loop.AddSystem(
        Phase::FixedSteps, "behaviours.FixedUpdate", [] { World::Get().RunFixedUpdate(); },
        FrameLoop::kOrderFixedUpdate);
    loop.AddSystem(Phase::Update, "behaviours.Update", [] { World::Get().RunUpdate(); });
    // RunRoutines also runs the work posted to MainThread.
    loop.AddSystem(Phase::Routines, "behaviours.Routines", [] { World::Get().RunRoutines(); });
    loop.AddSystem(Phase::LateUpdate, "behaviours.LateUpdate", [] { World::Get().RunLateUpdate(); });
    loop.AddSystem(Phase::Destroy, "scene.FlushDestroyed", [] { World::Get().FlushDestroyed(); });
    note("scene");

    Navigation::Install(loop);
    note("navigation");

    loop.AddSystem(
        Phase::FixedSteps, "physics.Step", [] { Physics::PhysicsWorld::Main().Step(Time::FixedDeltaTime()); },
        FrameLoop::kOrderPhysics);
    note("physics");

    // Tweens get both the scaled and the unscaled frame time, while the animators below get only
    // the scaled one.
    loop.AddSystem(Phase::Tweens, "tweens",
                   [] { TweenManager::Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
    note("tweens");

    loop.AddSystem(Phase::Animation, "animators", [] { AnimatorComponent::UpdateAll(Time::DeltaTime()); });
    note("animators");

    // Voices keep real time, so a paused game's music plays on.
    loop.AddSystem(
        Phase::LateUpdate, "audio", [] { Audio::Update(Time::UnscaledDeltaTime()); }, FrameLoop::kOrderLast);
    note(Audio::IsSilent() ? "audio (silent)" : "audio");

    if (window) {
        _services->renderer = std::make_unique<Renderer>(window->GetGLApi());
        _services->renderer->Install(loop);
        note("render");
    }

    UI::UISystem& ui = UI::UISystem::Get();
    ui.Install(loop);  // the event system runs even headless: scripted touches reach the buttons
    if (_services->renderer) {
        // The pass outlives this constructor, but the capture refers to the UISystem that Get
        // returned, not to a local.
        _services->renderer->AddOverlayPass("ui",
                                            [&ui](const OverlayContext& o) { ui.Render(o.ScreenSize); });
        ui.InstallWorldPass(*_services->renderer);  // world canvases, drawn by each camera
    }
    note("ui");

    Log::Info("Frame loop: wired " + _wired);
}

EngineSystems::~EngineSystems() {
    // GL objects go while the window's context is still alive.
    if (_services->renderer && UI::UISystem::IsRunning()) UI::UISystem::Get().ReleaseGl();
    // Comes after ReleaseGl, so the UI lets go of its GL objects while the renderer still exists.
    // Without a window both steps do nothing.
    _services->renderer.reset();
}

}  // namespace Engine
