#pragma once
// The built-in player of --autoplay. It plays as a person would, through the screens on show:
// every frame it reads the scene (which widgets are up, where the character and the zombies
// stand) and writes the next frame's touches into a scripted input source, which replaces the
// devices while the bot lives. At the menu it buys what the cash affords (weapons, then
// characters, then upgrades), fills the loadout's free cells, picks the strongest character it
// owns, then opens the level window and taps the highest open level (or the next of a given order); in a
// level it kites (walks away while a zombie is close, along the way out that EscapeRoute picks, and stands
// still once they are far enough for the character to fire); after a level it taps its way back to the menu.
// Each finished level prints one line (FormatLevelReport) and, with a level budget, the run quits once that
// many are done and the menu is back.
//
//   auto bot = std::make_unique<Game::Autoplay::AutoplayBot>(loop, Game::Autoplay::AutoplaySettings{3});
//   loop.Run();
//   bot.reset();   // the devices drive the input again

#include "engine/runtime/Input.h"
#include "engine/runtime/ScriptedInput.h"

#include <glm/vec2.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class FrameLoop;
}
namespace Game {
class GameManager;
}
namespace Game::States {
class GameMenuState;
class GamePlayState;
}  // namespace Game::States

namespace Game::Autoplay {

// How the player plays a level: stand never touches the screen, kite only runs (the finger never
// lets go, so the character never fires), fight walks away from close zombies and stands to fire.
enum class AutoplayStyle { Fight, Stand, Kite };

// "stand", "kite" or "fight"; Fight for anything else.
AutoplayStyle ParseAutoplayStyle(std::string_view name);

struct AutoplaySettings {
    // Levels to play before quitting; 0 plays on until the run ends otherwise.
    int Levels = 0;
    AutoplayStyle Style = AutoplayStyle::Fight;
    // Off: the menu visits skip the shops and the loadout, playing with the stored gear.
    bool Shop = true;
    // The level (1-based) picked when it is open; 0 or a closed one: the highest open level.
    int Level = 0;
    // Where the level lines go (standard output when empty).
    std::function<void(const std::string&)> Print;
    // The levels to play, 1-based, one after the other (round again after the last); a level
    // not open yet is passed over for the highest open one. Empty: always the highest open.
    std::vector<int> LevelOrder;
};

struct LevelReport {
    int Level = 0;  // 1-based
    bool Won = false;
    float Seconds = 0;  // game time from the level's first frame to its end
    int Kills = 0;
    int CashEarned = 0;
    int Frames = 0;
    double WorstFrameMs = 0;  // wall-clock time of the slowest frame of the level
};

// "level 2: won, 60.0 s, 23 kills, 460 cash earned, 3601 frames, worst frame 14.2 ms"
std::string FormatLevelReport(const LevelReport& report);

class AutoplayBot : public Engine::InputSource {
public:
    AutoplayBot(Engine::FrameLoop& loop, AutoplaySettings settings);
    ~AutoplayBot() override;
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    const std::vector<LevelReport>& Reports() const { return _reports; }

    void Next(int frame, Engine::InputSnapshot& out) override;

private:
    void Step();
    void PlayMenu(States::GameMenuState& menu);
    // One step of the shopping: true while there is something left to buy, equip or upgrade.
    bool Shop();
    bool ShopWeapons(bool upgrades);
    bool ShopCharacters();
    void PickLevel();
    void PlayLevel(States::GamePlayState& play);
    void WatchLevel(GameManager& manager);
    void OnGameOver(bool isWin);
    void Kite(GameManager& manager);
    // The finger down on the joystick's centre (kite's pause: touching, so never firing).
    void HoldStill();
    void LiftFinger();
    // A tap on the widget at `path` when it is up and takes taps there; false otherwise.
    bool TapWidget(const std::string& path);
    bool TapAt(glm::vec2 position);
    void Wait(int frames) { _busyUntil = _nextFrame + frames; }
    bool Busy() const { return _nextFrame < _busyUntil; }

    Engine::FrameLoop& _loop;
    AutoplaySettings _settings;
    Engine::ScriptedInput _script;
    int _systemId = 0;
    int _nextFrame = 0;  // the frame Next gives out next
    int _busyUntil = 0;
    std::int64_t _nextFinger = 1;

    // The finger on the joystick, while one is down.
    std::optional<std::int64_t> _stick;
    glm::vec2 _stickAnchor{0.0f};
    bool _fleeing = false;
    // The way out while fleeing (ground x, z), chosen anew every few frames.
    glm::vec2 _escape{0.0f};
    int _escapeFrame = 0;

    // The menu visit's errands, in order: weapons bought and equipped, characters, upgrades, the
    // level. A visit starts over at the first.
    enum class Errand { Weapons, Characters, Upgrades, Level };
    Errand _errand = Errand::Weapons;
    bool _inMenu = false;

    GameManager* _watched = nullptr;
    int _pickedLevel = 1;
    bool _levelOver = false;
    bool _levelWon = false;
    LevelReport _current;
    float _levelStart = 0;
    int _levelStartFrame = 0;
    std::vector<LevelReport> _reports;
    std::chrono::steady_clock::time_point _lastStep;
    bool _quitting = false;
};

}  // namespace Game::Autoplay
