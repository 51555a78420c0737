#include "engine/services/Services.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsSystem.h"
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

namespace Engine {

namespace {

bool s_running = false;

// Runs one tear-down step; a failure is kept (the first one) and the next steps still run.
template <class Fn>
void Step(std::exception_ptr& first, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        if (!first) first = std::current_exception();
    }
}

}  // namespace

Services::Services(ServicesSettings settings) {
    if (s_running) throw std::logic_error("Engine::Services: another one is running; one at a time");
    s_running = true;
    _running = true;
    try {
        Start(settings);
    } catch (...) {
        try {
            Shutdown();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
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
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (...) {
        Log::Error("Engine::Services: unknown failure while shutting down");
    }
}

void Services::Shutdown() {
    if (!_running) throw std::logic_error("Engine::Services: already shut down");
    _running = false;
    std::exception_ptr first;
    // Tweens call into objects (their setters, completion callbacks): they end first.
    Step(first, [] { TweenManager::Clear(); });
    if (_world) {
        Step(first, [this] { _world->Reset(); });
        Step(first, [this] { _world.reset(); });
    }
    if (_ui) {
        Step(first, [this] {
            if (Gl::Device::HasContext()) _ui->ReleaseGl();
        });
        Step(first, [this] { _ui.reset(); });
    }
    Step(first, [] { Navigation::Stop(); });
    Step(first, [] { PhysicsSystem::Stop(); });
    Step(first, [] { Audio::Shutdown(); });
    Localization::s_current = nullptr;
    Step(first, [this] { _localization.reset(); });
    Step(first, [] { Prefabs::Stop(); });
    Step(first, [] { RenderCaches::Release(); });
    // Last, so that whatever the hooks above stored is saved.
    Step(first, [] { Storage::Shutdown(); });
    RenderSettings::Reset();
    MainThread::Clear();
    s_running = false;
    if (first) std::rethrow_exception(first);
}

bool Services::IsRunning() { return s_running; }

}  // namespace Engine
