#pragma once
// Loads a chosen level's scene next to the game scene and, once the engine reports it loaded,
// gives its LevelView the level's configuration and registers it, then hands over to the level
// run. Made fresh by the level window for every level start.
//
// A level whose scene the build lacks, or whose scene has no root object with a LevelView, is
// reported in the log naming the level, and the menu reopens with no level scene left behind.
// A level that fails to load (its scene's builder, or the level run's start, throws: bad level,
// prefab or enemy content) ends on the error screen (game/ui/ErrorScreen.h), whose way back
// reopens the menu the same way; headless the run ends with Engine::kExitCannotStart.

#include <memory>
#include <string>
#include "engine/scene/SceneManager.h"
#include "game/config/GameConfig.h"
#include "game/config/LevelConfig.h"
#include "game/core/Context.h"
#include "game/core/Inject.h"
#include "game/states/GameState.h"
#include "game/states/GameStateManager.h"

namespace Engine {
class Scene;
}
namespace Game::Config {
class GameConfig;
}

namespace Game::States {

class GameStateManager;

class GameLoadLevelState : public GameState {
public:
    explicit GameLoadLevelState(const Game::Config::LevelConfig& levelConfig);

    void Initialize() override;
    void Dispose() override;

    const Game::Config::LevelConfig& LevelConfig() const { return _levelConfig; }

protected:
    virtual void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    virtual void LoadScene();

    Injection::Inject<GameStateManager> _gameStateManager = nullptr;
    Injection::Inject<Game::Config::GameConfig> _config = nullptr;
    Injection::Inject<Injection::Context> _context = nullptr;
    INJECTION_POINTS(GameState, &GameLoadLevelState::_gameStateManager, &GameLoadLevelState::_config,
                     &GameLoadLevelState::_context)

private:
    // Back to the menu, leaving no level scene behind.
    void ReturnToMenu(int loadedIndex);
    // Shows why the level could not start, with the way back to the menu.
    void Fail(const std::string& problem);

    Game::Config::LevelConfig _levelConfig;
    int _sceneLoadedSubscription = 0;
    // Held while this state waits for its scene: a load that fails after the state went hears
    // nothing of it.
    std::shared_ptr<int> _waiting;
};

}  // namespace Game::States
