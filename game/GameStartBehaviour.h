#pragma once
// The behaviour that starts the game, on the root object of the game scene (build index 0)
// beside GameView. Its start-up sets the display policy, builds the frame timer and the root
// context with the state machine and HUD manager, registers every component of its object, and
// switches to GameInitializeState, which opens the menu. It owns all of these for the run.
//
// The engine's per-frame, late-frame and fixed-step callbacks reach the game only through here:
// they drive the Timer. It also keeps the player's settings applied, pauses and mutes the game
// while the window is out of focus, and plays the music that fits the current state.

#include "engine/base/CallbackList.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "game/core/ITimerClock.h"

#include <memory>
#include <vector>

namespace Injection {
class Context;
class Injector;
}  // namespace Injection
namespace Game::Core {
class Timer;
}
namespace Game::Managers {
class HudManager;
}
namespace Game::States {
class GameState;
class GameStateManager;
}  // namespace Game::States
namespace Game::Settings {
class GameSettings;
}

class TAShowFPS;

namespace Game {

class GameStartBehaviour : public Engine::Behaviour {
public:
    GameStartBehaviour();
    ~GameStartBehaviour() override;

    // The root context; none until the start-up sequence has finished.
    Injection::Context* Context() const { return _publishedContext; }
    Game::Core::Timer* Timer() const { return _timer.get(); }

    // A full restart: ends the current state, disposes the context and runs the start-up again.
    void Reload();

    // Shows the frame-rate overlay whatever the settings say (--show-fps).
    static void ForceFpsOverlay(bool on);
    TAShowFPS* FpsOverlay() const { return _fpsOverlay.Get(); }

    // Whether the game is paused for a lost window focus.
    bool IsPausedForFocus() const { return _pausedForFocus; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    struct EngineClock : Game::Core::ITimerClock {
        float GetTime() const override;
    };
    // Everything one start-up builds; dropped together.
    struct Run;

    void StartUp();
    void ApplyDisplayPolicy();
    Engine::Routine InitLocal();
    // Ends the current state and disposes the context; the run's objects are dropped later.
    void TearDown();
    void OnStateChanged(Game::States::GameState* state);
    void OnSettingsChanged();
    void UpdateFpsOverlay();
    void ApplyShakeSetting();
    // Writes "Main menu interactive at frame N" once the menu, opened by the start-up, has been
    // drawn and takes input (the start-up benchmark waits for this line).
    void AnnounceMenu();
    // Pauses and mutes while the window is out of focus, minimised or in the background.
    void UpdatePause();

    EngineClock _clock;
    std::unique_ptr<Game::Core::Timer> _timer;
    std::unique_ptr<Run> _run;
    // Runs torn down during a frame (a Reload called from a handler of their own objects): freed
    // on the next frame, once nothing of theirs can be running.
    std::vector<std::unique_ptr<Run>> _retired;
    std::vector<std::unique_ptr<Game::Core::Timer>> _retiredTimers;
    Injection::Context* _publishedContext = nullptr;
    Engine::Subscription _onSettings;
    Engine::Subscription _onApplication;
    Engine::Handle<TAShowFPS> _fpsOverlay;
    bool _pausedForFocus = false;
    bool _menuAnnounced = false;
    int _menuOpenedFrame = -1;
    float _timeScaleBeforePause = 1.0f;
    float _volumeBeforePause = 1.0f;
};

}  // namespace Game
