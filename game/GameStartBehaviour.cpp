#include "game/GameStartBehaviour.h"

#include "engine/audio/Audio.h"
#include "engine/resources/Localization.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/audio/MusicPlayer.h"
#include "game/core/Context.h"
#include "game/core/Delegate.h"
#include "game/core/Injector.h"
#include "game/core/Log.h"
#include "game/core/Timer.h"
#include "game/core/ui/GameView.h"
#include "game/level/camera/CameraController.h"
#include "game/managers/HudManager.h"
#include "game/settings/GameSettings.h"
#include "game/states/GameFlow.h"
#include "game/states/GameInitializeState.h"
#include "game/states/GameMenuState.h"
#include "game/states/GameStateManager.h"
#include "game/tatool/TAShowFPS.h"
#include "game/ui/ErrorScreen.h"

namespace Game {

namespace {
bool s_forceFpsOverlay = false;
}

struct GameStartBehaviour::Run {
    std::unique_ptr<Injection::Context> context;
    std::unique_ptr<Injection::Injector> injector;
    std::unique_ptr<States::GameStateManager> stateManager;
    std::unique_ptr<States::GameFlow> flow;
    std::unique_ptr<Managers::HudManager> hudManager;
};

float GameStartBehaviour::EngineClock::GetTime() const { return Engine::Time::RealtimeSinceStartup(); }

GameStartBehaviour::GameStartBehaviour() = default;
GameStartBehaviour::~GameStartBehaviour() = default;

void GameStartBehaviour::ForceFpsOverlay(bool on) { s_forceFpsOverlay = on; }

void GameStartBehaviour::Start() {
    try {
        _onSettings = Settings::GameSettings::Get().Changed().Subscribe([this] { OnSettingsChanged(); });
        _onApplication =
            Engine::Application::Events().Subscribe([this](Engine::ApplicationEvent) { UpdatePause(); });
        UpdatePause();
        StartUp();
    } catch (const std::exception& error) {
        // The configuration, the data folder or a store would not load: no menu can open.
        UI::ErrorScreen::Show("The game could not start", error.what(), {});
    }
}

void GameStartBehaviour::StartUp() {
    // 1. The frame timer.
    _timer = std::make_unique<Game::Core::Timer>(_clock);
    // 2. Display and frame policy; the player's settings (cap, volumes, language) go on top.
    ApplyDisplayPolicy();
    Settings::GameSettings& settings = Settings::GameSettings::Get();
    settings.Apply();
    // 3. The localisation start-up; nothing waits for it.
    StartRoutine(InitLocal());
    // 4. The root context.
    auto run = std::make_unique<Run>();
    run->context = std::make_unique<Injection::Context>();
    Injection::Context& context = *run->context;
    // 5. The long-lived services, in one call.
    run->injector = std::make_unique<Injection::Injector>(context);
    run->stateManager = std::make_unique<States::GameStateManager>();
    run->hudManager = std::make_unique<Managers::HudManager>();
    context.Install(run->injector.get(), run->stateManager.get(), run->hudManager.get());
    // What the screens ask of the states, under the screens' own interface.
    run->flow = std::make_unique<States::GameFlow>(*run->stateManager);
    context.InstallByType<UI::IGameFlow>(run->flow.get());
    // 6. Every component of this object, under its runtime type.
    for (const auto& component : GetGameObject().GetAllComponents()) context.Install(component.get());
    // 7. The timer, and the player's settings for the settings panel.
    context.Install(_timer.get(), &settings);
    // 8. Injection of everything installed.
    context.ApplyInstall();
    run->stateManager->CHANGE_STATE().Add(
        Game::Core::MakeDelegate<&GameStartBehaviour::OnStateChanged>(this));
    _run = std::move(run);
    _menuAnnounced = false;
    _menuOpenedFrame = -1;
    ApplyShakeSetting();
    UpdateFpsOverlay();
    // 9. Initialise, which opens the menu before it returns.
    _run->stateManager->SwitchToState<States::GameInitializeState>();
    // 10. Published last: nothing reads it while the first states initialise.
    _publishedContext = _run->context.get();
}

void GameStartBehaviour::ApplyDisplayPolicy() {
    Engine::Application::SetTargetFrameRate(60);
    Engine::Screen::SetOrientation(Engine::ScreenOrientation::AutoRotation);
    Engine::Screen::SetAutorotateToLandscapeLeft(true);
    Engine::Screen::SetAutorotateToLandscapeRight(true);
    Engine::Screen::SetAutorotateToPortrait(false);
    Engine::Screen::SetAutorotateToPortraitUpsideDown(false);
    Engine::Application::SetVSyncCount(0);
    Engine::Application::SetRunInBackground(true);
}

Engine::Routine GameStartBehaviour::InitLocal() {
    const Engine::AsyncOperationPtr operation = Engine::Localization::Get().InitializationOperation();
    // A plain loop rather than a waiting predicate: the operation stays owned by this frame only.
    while (operation && !operation->IsDone()) co_await Engine::NextFrame{};
}

void GameStartBehaviour::Reload() {
    TearDown();
    StartUp();
}

void GameStartBehaviour::TearDown() {
    if (!_run) return;
    _run->stateManager->CHANGE_STATE().Remove(
        Game::Core::MakeDelegate<&GameStartBehaviour::OnStateChanged>(this));
    _publishedContext = nullptr;
    _run->stateManager->Dispose();
    _run->context->Dispose();
    _retired.push_back(std::move(_run));
    if (_timer) _retiredTimers.push_back(std::move(_timer));
}

void GameStartBehaviour::OnDestroy() {
    // The scene goes (a progress reset reloads it): end the state so that its windows and
    // models are let go of while the views still exist.
    _onSettings.Reset();
    _onApplication.Reset();
    TearDown();
    if (TAShowFPS* overlay = _fpsOverlay.Get()) Engine::Destroy(overlay->GetGameObject());
    if (_pausedForFocus) {
        Engine::Time::SetTimeScale(_timeScaleBeforePause);
        Engine::Audio::SetMasterVolume(_volumeBeforePause);
        _pausedForFocus = false;
    }
}

void GameStartBehaviour::Update() {
    _retired.clear();
    _retiredTimers.clear();
    AnnounceMenu();
    if (_timer) _timer->AdvanceFrame();
}

void GameStartBehaviour::AnnounceMenu() {
    // Once per start-up: the frame after the menu opened has drawn it and now takes its input.
    if (_menuAnnounced || !_run) return;
    if (!dynamic_cast<States::GameMenuState*>(_run->stateManager->Current())) return;
    if (_menuOpenedFrame < 0) {
        _menuOpenedFrame = Engine::Time::FrameCount();
        return;
    }
    if (Engine::Time::FrameCount() == _menuOpenedFrame) return;
    _menuAnnounced = true;
    Game::Log::Info("Main menu interactive at frame " + std::to_string(Engine::Time::FrameCount()));
}

void GameStartBehaviour::LateUpdate() {
    if (_timer) _timer->LateFrame();
}

void GameStartBehaviour::FixedUpdate() {
    if (_timer) _timer->FixedStep();
}

void GameStartBehaviour::UpdatePause() {
    const bool away = !Engine::Application::IsFocused() || Engine::Application::IsPaused();
    if (away && !_pausedForFocus) {
        _pausedForFocus = true;
        _timeScaleBeforePause = Engine::Time::TimeScale();
        _volumeBeforePause = Engine::Audio::MasterVolume();
        Engine::Time::SetTimeScale(0.0f);
        Engine::Audio::SetMasterVolume(0.0f);
        Game::Log::Info("Paused: the game is out of focus");
    } else if (!away && _pausedForFocus) {
        _pausedForFocus = false;
        Engine::Time::SetTimeScale(_timeScaleBeforePause);
        Engine::Audio::SetMasterVolume(_volumeBeforePause);
        Game::Log::Info("Resumed: the game has the focus again");
    }
}

void GameStartBehaviour::OnStateChanged(States::GameState* state) {
    auto* music = GetComponent<Audio::MusicPlayer>();
    if (!music) return;
    music->Play(dynamic_cast<States::GameMenuState*>(state) ? Audio::MusicPlayer::Track::Menu
                                                            : Audio::MusicPlayer::Track::Level);
}

void GameStartBehaviour::OnSettingsChanged() {
    Settings::GameSettings::Get().Apply();
    ApplyShakeSetting();
    UpdateFpsOverlay();
}

void GameStartBehaviour::ApplyShakeSetting() {
    auto* view = GetComponent<UI::GameView>();
    if (view && view->CameraController)
        view->CameraController->SetShakeEnabled(Settings::GameSettings::Get().ScreenShake());
}

void GameStartBehaviour::UpdateFpsOverlay() {
    const bool wanted = s_forceFpsOverlay || Settings::GameSettings::Get().ShowFps();
    TAShowFPS* overlay = _fpsOverlay.Get();
    if (wanted && !overlay) {
        Engine::GameObject& object = Engine::GameObject::Create("TAShowFPS", &GetTransform());
        _fpsOverlay = &object.AddComponent<TAShowFPS>();
    } else if (!wanted && overlay) {
        Engine::Destroy(overlay->GetGameObject());
        _fpsOverlay = nullptr;
    }
    // The overlay raises the cap while it is there; without it the player's cap holds.
    if (_fpsOverlay) {
        Engine::Application::SetTargetFrameRate(TAShowFPS::kFrameRateCap);
    } else {
        Engine::Application::SetTargetFrameRate(Settings::GameSettings::Get().FrameRateCap());
    }
}

}  // namespace Game
