#include "game/states/GameInitializeState.h"

#include "engine/storage/Storage.h"
#include "game/config/GameConfig.h"
#include "game/core/ui/GameView.h"
#include "game/domain/ProgressService.h"
#include "game/prefabs/PrefabFactories.h"
#include "game/states/GameLoadLevelState.h"
#include "game/states/GameMenuState.h"
#include "game/states/GameStateManager.h"
#include "game/states/LevelWarp.h"

namespace Game::States {

GameInitializeState::GameInitializeState() = default;
GameInitializeState::~GameInitializeState() = default;

void GameInitializeState::Initialize() {
    // The progress store opens here, so that a data folder or store that cannot be used stops
    // the start-up (on the error screen) instead of every later load falling back to nothing.
    Engine::Storage::Default();
    // One configuration per context: a second initialisation of the same context keeps it.
    if (!_config) {
        _config = std::make_unique<Game::Config::GameConfig>(Game::Config::GameConfig::Load());
        // The templates the configuration names are built by these factories from here on.
        Game::Prefabs::RegisterPrefabFactories({.PlayerWalkSpeed = _config->PlayerWalkSpeed});
        _progress = std::make_unique<Game::Domain::ProgressService>(*_config, Engine::Storage::Default());
        _context->Install(_config.get(), _progress.get());
    }
    _context->ApplyInstall();
    _gameStateManager->SwitchToState(std::make_unique<GameMenuState>());
    // --level N: straight on into that level, from the menu that just opened.
    if (const std::optional<int> warp = LevelWarp::Take();
        warp && *warp < static_cast<int>(_config->Levels.size()))
        _gameStateManager->SwitchToState(std::make_unique<GameLoadLevelState>(_config->Levels[*warp]));
}

}  // namespace Game::States
