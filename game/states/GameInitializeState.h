#pragma once
// The first state: loads the static configuration and makes the run's progress service,
// registers both in the root context, injects every installed object again now that they can
// be resolved, and opens the menu.

#include "game/core/Context.h"
#include "game/core/Inject.h"
#include "game/core/ui/GameView.h"
#include "game/states/GameState.h"
#include "game/states/GameStateManager.h"

#include <memory>

namespace Game::Config {
class GameConfig;
}
namespace Game::Domain {
class ProgressService;
}
namespace Game::UI {
class GameView;
}

namespace Game::States {

class GameStateManager;

class GameInitializeState : public GameState {
public:
    GameInitializeState();
    ~GameInitializeState() override;

    void Initialize() override;
    void Dispose() override {}

protected:
    Injection::Inject<GameStateManager> _gameStateManager = nullptr;
    Injection::Inject<Injection::Context> _context = nullptr;
    Injection::Inject<Game::UI::GameView> _gameView = nullptr;
    INJECTION_POINTS(GameState, &GameInitializeState::_gameStateManager, &GameInitializeState::_context,
                     &GameInitializeState::_gameView)

private:
    // The configuration lives as long as this state, which the machine keeps for the whole
    // life of its context.
    std::unique_ptr<Game::Config::GameConfig> _config;
    // The run's one record of the progress and its economy, on the default store; made here
    // alone, beside the configuration it reads.
    std::unique_ptr<Game::Domain::ProgressService> _progress;
};

}  // namespace Game::States
