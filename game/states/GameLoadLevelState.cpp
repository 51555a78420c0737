/*
 * Brings a level's scene in beside the game scene and passes control to the level run. Initialize
 * subscribes to the scene-loaded event, clears leftover level scenes and starts the load; success
 * then arrives through OnSceneLoaded, failure through the load operation's completion callback.
 * Both can come after Initialize has returned, so the subscription id and the _waiting token tie
 * them to this state, and Dispose drops both.
 */
#include "game/states/GameLoadLevelState.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/Log.h"
#include "game/level/LevelView.h"
#include "game/scenes/BuildList.h"
#include "game/states/GameMenuState.h"
#include "game/states/GamePlayState.h"
#include "game/states/GameStateManager.h"
#include "game/ui/ErrorScreen.h"

#include <stdexcept>
#include <string>

namespace Game::States {

GameLoadLevelState::GameLoadLevelState(const Game::Config::LevelConfig& levelConfig)
    : _levelConfig(levelConfig) {}

void GameLoadLevelState::Initialize() {
    // Subscribed before the load starts, so that even a load finishing at once is heard. The
    // handler holds a bare this, which is why Dispose has to remove it.
    _sceneLoadedSubscription = Engine::SceneManager::SceneLoaded().Add(
        [this](Engine::Scene& scene, Engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    // A level scene still loaded from an earlier visit goes first (the levels follow the game
    // scene in the build list; scenes before it are not the game's).
    const int count = Engine::SceneManager::GetSceneCountInBuildSettings();
    for (int index = Game::Scenes::GameSceneIndex() + 1; index < count; ++index) {
        if (Engine::SceneManager::GetSceneByBuildIndex(index)) Engine::SceneManager::UnloadSceneAsync(index);
    }
    LoadScene();
}

void GameLoadLevelState::LoadScene() {
    try {
        const Engine::AsyncOperationPtr load = Engine::SceneManager::LoadScene(
            Game::Scenes::LevelBuildIndex(_levelConfig.SceneIndex), Engine::LoadSceneMode::Additive);
        _waiting = std::make_shared<int>(0);
        // The callback can outlive the state: it tests the weak token before it touches any
        // member, and Dispose and Fail both expire that token.
        load->OnCompleted([this, waiting = std::weak_ptr<int>(_waiting)](Engine::AsyncOperation& operation) {
            if (operation.Failed() && !waiting.expired()) Fail(operation.Error());
        });
    } catch (const std::out_of_range& error) {
        // A level pointing at a scene the build does not have: say which, and keep the menu.
        Game::Log::Error("Level \"" + _levelConfig.Label + "\": " + error.what());
        // No scene came in, so -1 makes ReturnToMenu skip the unload.
        ReturnToMenu(-1);
    }
}

void GameLoadLevelState::OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode) {
    // The event reports other scenes' loads too; only this level's own build index counts.
    if (scene.GetBuildIndex() != Game::Scenes::LevelBuildIndex(_levelConfig.SceneIndex)) return;
    Game::Level::LevelView* view = nullptr;
    for (Engine::GameObject* root : scene.GetRootGameObjects()) {
        if ((view = root->GetComponent<Game::Level::LevelView>())) break;
    }
    if (!view) {
        Game::Log::Error("Level \"" + _levelConfig.Label + "\": scene " +
                         std::to_string(scene.GetBuildIndex()) + " has no root object with a LevelView");
        ReturnToMenu(scene.GetBuildIndex());
        return;
    }
    // Configured and installed before the switch, because the level run reads the view as soon as
    // it initialises.
    view->SetLvlConfig(_levelConfig);
    _context->Install(view);
    try {
        _gameStateManager->SwitchToState<GamePlayState>();
    } catch (const std::exception& error) {
        // The level run could not start (a bad prefab or enemy kind): it stays current, half
        // made, until the way back replaces it.
        Fail(error.what());
    }
}

void GameLoadLevelState::Fail(const std::string& problem) {
    // Expired first, so that the same load failing afterwards cannot put up a second error screen.
    _waiting.reset();
    // The way back captures the machine alone, since this state may be gone when the player takes
    // it.
    GameStateManager* machine = _gameStateManager;
    Game::UI::ErrorScreen::Show(
        "The level could not start", "Level \"" + _levelConfig.Label + "\": " + problem, [machine] {
            machine->SwitchToState<GameMenuState>();
            const int count = Engine::SceneManager::GetSceneCountInBuildSettings();
            for (int index = Game::Scenes::GameSceneIndex() + 1; index < count; ++index)
                if (Engine::SceneManager::GetSceneByBuildIndex(index))
                    Engine::SceneManager::UnloadSceneAsync(index);
        });
}

void GameLoadLevelState::ReturnToMenu(int loadedIndex) {
    // With the game scene at index 1, for example, a loadedIndex of 3 is unloaded while -1 is not.
    if (loadedIndex > Game::Scenes::GameSceneIndex()) Engine::SceneManager::UnloadSceneAsync(loadedIndex);
    _gameStateManager->SwitchToState<GameMenuState>();
}

void GameLoadLevelState::Dispose() {
    _waiting.reset();
    if (_sceneLoadedSubscription) Engine::SceneManager::SceneLoaded().Remove(_sceneLoadedSubscription);
    _sceneLoadedSubscription = 0;
}

}  // namespace Game::States
