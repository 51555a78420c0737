#pragma once
// The game's own view of a scenario run (tests/scenario/Scenario.h): the scenario plus the
// game's objects a test looks at (the entry behaviour, the current state, the menu's manager).
// Each run starts with its own game services (the player's settings in the run's fresh data
// folder) and the language in English, as a first start on a new machine would.
//
//   GameRun game;                       // the game headless at 1920x1080
//   game.Frames(2);                     // the menu is up
//   game.Tap("MenuCanvas/MainMenu/SafeArea/ButtonBar/WorldButton");

#include "scenario/Scenario.h"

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
namespace Game::Settings {
class GameSettings;
}

class GameRun {
public:
    // `extra`: more of the command line ("--safe-area", "0,0,40,0"). With `rendering`, `drawing`
    // false builds the scenes without drawing frames (a test draws the one it looks at).
    explicit GameRun(glm::ivec2 screen = {1920, 1080}, bool rendering = false,
                     std::vector<std::string> extra = {}, bool drawing = true);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    void Frames(int n) { _scenario->RunFrames(n); }
    // A tap on the widget at `path`, then one more frame for what the click started.
    void Tap(const std::string& path);
    void TapAt(glm::vec2 point);
    // With the level window open: a tap on the first level slot shown. False when none is.
    bool TapFirstLevelSlot();
    Engine::GameObject* Find(const std::string& path) const;

    Scenario& Run() { return *_scenario; }
    Engine::KeyValueStore& Store() { return _scenario->Store(); }
    // The player's settings of the run (its game services').
    Game::Settings::GameSettings& Settings();
    bool LogContains(std::string_view text) const { return _scenario->LogContains(text); }
    // Log lines of one level written from the given index on.
    std::vector<std::string> Lines(Engine::LogLevel level, std::size_t from = 0) const;
    std::size_t LogSize() const { return _scenario->LogLines().size(); }

    Game::GameStartBehaviour* Start() const;
    Game::States::GameState* State() const;
    Game::MenuManager* Menu() const;

private:
    std::unique_ptr<Scenario> _scenario;
};
