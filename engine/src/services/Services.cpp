/*
 * Brings the engine's services up in a fixed order and tears them down again, with one instance
 * running at a time. The constructor claims the process-wide flag and calls Start. Shutdown,
 * whether called directly, by the destructor or after a failed Start, wraps its tear-down calls in
 * Step so that one failure does not stop the rest. The world starts last and is emptied before the
 * services its objects may use are stopped.
 */
#include "engine/services/Services.h"

#include "engine/anim/GltfLoader.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RagdollComponent.h"
#include "engine/render/Device.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Localization.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UISystem.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

bool s_running = false;

// Runs one tear-down step; a failure is logged and kept (the first one), and the next steps
// still run.
template <class Fn>
void Step(std::exception_ptr& first, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& error) {
        Log::Error(std::string("Engine::Services: tearing down ") + what + " failed");
        Log::Exception(error);
        // If physics and audio both fail, both are logged, but Shutdown rethrows the physics error
        // because that step ran first.
        if (!first) first = std::current_exception();
    } catch (...) {
        Log::Error(std::string("Engine::Services: tearing down ") + what + " failed");
        if (!first) first = std::current_exception();
    }
}

}  // namespace

Services::Services(ServicesSettings settings) {
    if (s_running) throw std::logic_error("Engine::Services: another one is running; one at a time");
    s_running = true;
    // Set before Start so that Shutdown accepts a half-started instance; the destructor does not
    // run for an object whose constructor throws.
    _running = true;
    try {
        Start(settings);
    } catch (...) {
        try {
            Shutdown();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
        // The inner handler is over by now, so this rethrows Start's error, not one from tearing
        // down.
        throw;
    }
}

void Services::Start(const ServicesSettings& settings) {
    RenderSettings::Reset();
    TweenManager::Clear();
    Prefabs::Start();
    _localization = std::make_unique<Localization>([]() -> KeyValueStore& { return Storage::Default(); },
                                                   std::filesystem::path());
    Localization::s_current = _localization.get();
    Audio::Init(settings.AudioBackend);
    PhysicsSystem::Start();
    Navigation::Start();
    _ui.reset(new UI::UISystem());
    // Last: the world's objects may use every service above from their first hook on.
    _world.reset(new World());
}

Services::~Services() {
    if (!_running) return;
    try {
        Shutdown();
    } catch (...) {
        // Shutdown logged every failing step.
    }
}

void Services::Shutdown() {
    if (!_running) throw std::logic_error("Engine::Services: already shut down");
    // Cleared before the steps, so the destructor does not repeat them when this call ends by
    // rethrowing.
    _running = false;
    std::exception_ptr first;
    // Tweens call into objects (their setters, completion callbacks): they end first.
    Step(first, "the tweens", [] { TweenManager::Clear(); });
    if (_world) {
        // Reset empties the scenes while the world and the other services still exist; the next
        // step frees the world even if this one fails.
        Step(first, "the scenes", [this] { _world->Reset(); });
        Step(first, "the world", [this] { _world.reset(); });
    }
    if (_ui) {
        Step(first, "the UI's GL objects", [this] {
            if (Gl::Device::HasContext()) _ui->ReleaseGl();
        });
        Step(first, "the UI", [this] { _ui.reset(); });
    }
    Step(first, "navigation", [] { Navigation::Stop(); });
    Step(first, "physics", [] { PhysicsSystem::Stop(); });
    Step(first, "audio", [] { Audio::Shutdown(); });
    // Cleared before the object is destroyed, so s_current does not dangle.
    Localization::s_current = nullptr;
    Step(first, "localisation", [this] { _localization.reset(); });
    Step(first, "prefabs", [] { Prefabs::Stop(); });
    Step(first, "the render caches", [] { RenderCaches::Release(); });
    Step(first, "the model and ragdoll caches", [] {
        Anim::GltfLoader::ClearCache();
        RagdollComponent::ClearDescriptions();
    });
    // Last, so that whatever the hooks above stored is saved.
    Step(first, "the store (saving it)", [] { Storage::Shutdown(); });
    RenderSettings::Reset();
    MainThread::Clear();
    // Stays set until here, so no second instance can start from within a step.
    s_running = false;
    if (first) std::rethrow_exception(first);
}

bool Services::IsRunning() { return s_running; }

}  // namespace Engine
