#pragma once
// The keyboard and gamepad beside the touch screen during a level: Tab or the right shoulder
// button takes the next loaded-or-not weapon of the loadout into hand, the left shoulder the
// one before, the number keys 1 to 4 the weapon of that place (as a tap on the weapon
// switcher's slot does); Esc or Start opens the pause window and closes it again (B closes it
// too). The pad rumbles when the character is hit and when an enemy falls, unless the player
// switched rumble off. The menu-button focus follows only while a window (pause, game over) is
// open: otherwise the arrows walk. The play state makes one per level and drops it at the end.

#include "engine/runtime/Gamepad.h"

#include <functional>

namespace Game {
class GameManager;
}
namespace Game::Core {
class Timer;
}
namespace Game::Level::Player {
class PlayerController;
}
namespace Game::Managers {
class HudManager;
}

namespace Game::States {

class LevelControls {
public:
    static constexpr Engine::RumblePulse kHitPulse{0.7f, 0.4f, 0.18f};
    static constexpr Engine::RumblePulse kKillPulse{0.2f, 0.6f, 0.08f};

    LevelControls(Game::Level::Player::PlayerController& player, GameManager& gameManager,
                  Game::Managers::HudManager& hudManager, Game::Core::Timer& timer,
                  std::function<bool()> isGameOver);
    ~LevelControls();
    LevelControls(const LevelControls&) = delete;
    LevelControls& operator=(const LevelControls&) = delete;

    bool IsPaused() const;
    // Whether the confirmation window asks something now.
    bool IsAsking() const;

private:
    void OnTick();
    void OnDamage();
    void PickWeapon();
    void TogglePause();
    void Rumble(const Engine::RumblePulse& pulse) const;

    Game::Level::Player::PlayerController& _player;
    GameManager& _gameManager;
    Game::Managers::HudManager& _hudManager;
    Game::Core::Timer& _timer;
    std::function<bool()> _isGameOver;
    int _kills = 0;
    bool _focusOn = false;
};

}  // namespace Game::States
