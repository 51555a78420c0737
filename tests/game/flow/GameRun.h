#pragma once
// The real game in-process: the engine's frame loop headless with its services wired, the
// game's build list, scene 0 loaded, a scripted input, a fresh data folder. Tests drive it frame
// by frame and tap widgets by their path in the scene ("MenuCanvas/MainMenu/...").
//
//   GameRun game;                      // 1920x1080, menu open after Frames(2)
//   game.Frames(2);
//   game.Tap("MenuCanvas/MainMenu/SafeArea/ButtonBar/WorldButton");
//   EXPECT_EQ(game.MenuState() != nullptr, true);

#include "app/EngineSystems.h"
#include "engine/base/Log.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/ScriptedInput.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempFolder.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace Engine {
class GameObject;
}
namespace Game {
class GameStartBehaviour;
class MenuManager;
}  // namespace Game
namespace Game::States {
class GameState;
}

class GameRun {
public:
    explicit GameRun(glm::ivec2 screen = {1920, 1080});
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Runs n frames of the loop.
    void Frames(int n);
    // A finger down and up on the centre of the widget at `path` over the next two frames (then
    // one more, so that what the click started has run). Fails the test when there is none.
    void Tap(const std::string& path);
    void TapAt(glm::vec2 screenPoint);
    // The centre of a widget on screen, in pixels from the bottom-left.
    glm::vec2 CentreOf(const std::string& path);
    Engine::GameObject* Find(const std::string& path) const;

    Engine::ScriptedInput& Script() { return _script; }
    int Frame() const { return _frame; }
    Engine::LogCapture& Log() { return *_log; }

    Game::GameStartBehaviour* Start() const;
    Game::States::GameState* State() const;
    Game::MenuManager* Menu() const;
    // The progress store of the run's data folder (the game's default store).
    Engine::KeyValueStore& Store() const;
    const std::filesystem::path& DataFolder() const { return _data.Path(); }

private:
    StorageTest::TempFolder _data;
    std::unique_ptr<Engine::LogCapture> _log;
    std::unique_ptr<Engine::FrameLoop> _loop;
    std::unique_ptr<Engine::EngineSystems> _systems;
    Engine::ScriptedInput _script;
    int _frame = 0;
};
