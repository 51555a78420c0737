#pragma once
// The one owner of the engine's process-wide services: it decides when each lives. The game
// keeps reaching them statically (World::Get(), UISystem::Get(), Navigation::SetMesh(...)), but
// only while a Services runs; outside it those calls throw ServiceNotRunning naming the service.
//
//   Engine::Services services({.AudioBackend = Engine::Audio::Backend::Automatic});
//   ... build scenes, run the loop ...
//   services.Shutdown();      // or let it go out of scope (errors are then only logged)
//
// Made in this order, torn down in the reverse one:
//   render settings and tweens (fresh), prefabs, localisation, audio, physics, navigation,
//   UI, world.
// Tear-down first ends the tweens, then resets the world while everything else still runs, so
// behaviours' OnDisable/OnDestroy may still reach physics, navigation, the UI, localisation
// and the store; then the UI (its GL objects freed while a context is current), navigation,
// physics, audio, localisation, prefabs, the renderer's caches and the parsed models and
// ragdoll descriptions go; last the default store is saved and closed.
//
// One Services at a time: a second one throws std::logic_error. The launch code makes one
// after the window and tears it down before it; tests get a fresh one per test from
// EngineFixture (tests/support). The frame loop's own state (time, input, screen) is not a
// service: it belongs to the loop.

#include "engine/audio/Audio.h"

#include <memory>

namespace Engine {

class Localization;
class World;
namespace UI {
class UISystem;
}

struct ServicesSettings {
    // Silent keeps time without a device (headless runs, tests); Automatic opens the
    // device when there is one.
    Audio::Backend AudioBackend = Audio::Backend::Silent;
};

class Services {
public:
    explicit Services(ServicesSettings settings = {});
    // Shuts down if Shutdown() was not called (failures are logged only).
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Tears every service down in order. Every step runs even when one fails; each failure is
    // logged with its step, and the first (a behaviour's hook, the store's save) is rethrown
    // afterwards. Once only.
    void Shutdown();

    static bool IsRunning();

private:
    void Start(const ServicesSettings& settings);

    std::unique_ptr<Localization> _localization;
    std::unique_ptr<UI::UISystem> _ui;
    std::unique_ptr<World> _world;
    bool _running = false;
};

}  // namespace Engine
