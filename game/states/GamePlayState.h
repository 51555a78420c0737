#pragma once
// A level in progress: the level's manager, the character, the level modules, the in-level
// screens and the level clock. The level ends once, won when the clock runs out, lost when the
// manager reports it (the character died, the player left); the game-over window then waits for
// the player, whose way back to the menu disposes everything here and unloads the level scene.
//
// One instance serves every level of a run: the state machine keeps it by type and injects it
// again before each level, so _levelView is always the level just loaded.

#include "engine/scene/Component.h"
#include "game/config/GameConfig.h"
#include "game/core/Context.h"
#include "game/core/Inject.h"
#include "game/core/Injector.h"
#include "game/core/Timer.h"
#include "game/core/ui/GameView.h"
#include "game/domain/ProgressService.h"
#include "game/level/GameManager.h"
#include "game/level/LevelView.h"
#include "game/level/modules/Module.h"
#include "game/managers/HudManager.h"
#include "game/states/GameState.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Game {
class GameManager;
}
namespace Game::Config {
class GameConfig;
}
namespace Game::Core {
class Timer;
}
namespace Game::Level {
class LevelView;
}
namespace Game::Level::Player {
class PlayerController;
class PlayerView;
}  // namespace Game::Level::Player
namespace Game::Managers {
class HudManager;
}
namespace Game::UI {
class GameView;
}

namespace Game::States {

class LevelControls;

class GamePlayState : public GameState {
public:
    GamePlayState();
    ~GamePlayState() override;

    void Initialize() override;
    void Dispose() override;

    // The modules started for the current level, in start order; empty between levels.
    std::vector<std::unique_ptr<Game::Level::Module<>>> _levelModules;

    GameManager* GetGameManager() const { return _gameManager.get(); }
    Game::Level::Player::PlayerView* GetPlayerView() const;
    // Whether the current level has ended (won or lost).
    bool IsGameOver() const { return _isGameOver; }
    // The beat between the level's end and its window: the survivor's fall (kDeathBeatSeconds,
    // the first kSlowMotionSeconds of it at kSlowMotionScale) or the won level's "cleared" banner
    // (kClearedBeatSeconds). Seconds of unscaled time while the game is not paused.
    static constexpr float kDeathBeatSeconds = 1.5f;
    static constexpr float kClearedBeatSeconds = 1.2f;
    static constexpr float kSlowMotionSeconds = 0.7f;
    static constexpr float kSlowMotionScale = 0.35f;
    bool IsInEndBeat() const { return _inEndBeat; }

protected:
    // Starts the level's modules, in the order their ticks run.
    virtual void InitLevelModules();

    // Makes a T over the T1 component on component's object, keeps it, injects and starts it.
    template <class T, class T1>
    T& AddModule(Engine::Component& component) {
        static_assert(std::is_base_of_v<Game::Level::Module<>, T>, "AddModule<T, T1>: T must be a Module");
        T1* view = component.GetComponent<T1>();
        if (!view) {
            throw std::logic_error("GamePlayState.AddModule: the object \"" +
                                   component.GetGameObject().GetName() + "\" has no " +
                                   Injection::TypeName(typeid(T1)));
        }
        auto module = std::make_unique<T>(*view);
        T& added = *module;
        _levelModules.push_back(std::move(module));
        _injector->Inject(&added);
        added.Initialize();
        return added;
    }
    void DisposeLevelModules();
    void JoystickVisibility(bool value);

    Injection::Inject<Injection::Injector> _injector = nullptr;
    Injection::Inject<Injection::Context> _context = nullptr;
    Injection::Inject<Game::UI::GameView> _gameView = nullptr;
    Injection::Inject<Game::Managers::HudManager> _hudManager = nullptr;
    Injection::Inject<Game::Config::GameConfig> _config = nullptr;
    Injection::Inject<Game::Core::Timer> _timer = nullptr;
    Injection::Inject<Game::Level::LevelView> _levelView = nullptr;
    Injection::Inject<Game::Domain::ProgressService> _progress = nullptr;
    INJECTION_POINTS(GameState, &GamePlayState::_injector, &GamePlayState::_context,
                     &GamePlayState::_gameView, &GamePlayState::_hudManager, &GamePlayState::_config,
                     &GamePlayState::_timer, &GamePlayState::_levelView, &GamePlayState::_progress)

    std::unique_ptr<GameManager> _gameManager;
    Game::Level::Player::PlayerView* _playerView = nullptr;

private:
    void OnTick();
    void OnGameOver(bool isWin);
    void OnPlayerDamage();
    void OnEndBeatTick();
    float HeldWeaponReach() const;
    void EndSlowMotion();
    void ShowGameOver(bool isWin);
    void SetClearedBanner(bool shown);
    // Ground radius the camera frames around the fallen survivor.
    static constexpr float kDeathFraming = 3.5f;
    void UnloadLevelScene();

    std::unique_ptr<Game::Level::Player::PlayerController> _player;
    std::unique_ptr<LevelControls> _controls;
    float _duration = 0;
    float _endTime = 0;
    bool _isGameOver = false;
    bool _inEndBeat = false;
    bool _endBeatWin = false;
    bool _slowMotion = false;
    float _endBeatElapsed = 0;
    int _stateHashId = 0;
};

}  // namespace Game::States
