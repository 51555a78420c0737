#pragma once
// The play HUD: the level's remaining time, the button that leaves the level and the one that
// pauses it (touch screens have neither Esc nor Start).

#include "game/core/Action.h"
#include "game/core/ui/BaseHud.h"

#include <string>

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI
namespace Game::Scenes {
class LevelHudBuilder;
}

namespace Game::UI::Hud {

class GamePlayHudView : public BaseHud {
public:
    // The leave button was clicked.
    Game::Core::Action<> CLICK_LEAVE;
    // The pause button was clicked.
    Game::Core::Action<> CLICK_PAUSE;

    // Shows the seconds left as "m:ss" (0:00 once the time is up).
    void UpdateLvlTimeText(float time);
    // The text "m:ss" for a number of seconds left.
    static std::string FormatTime(float time);

    Engine::UI::Button* LeaveButton() const { return _leaveButton; }
    Engine::UI::Button* PauseButton() const { return _pauseButton; }
    Engine::UI::Text* LevelTimeText() const { return _levelTimeText; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Game::Scenes::LevelHudBuilder;
    void OnLeaveButtonClick();

    Engine::UI::Button* _leaveButton = nullptr;
    Engine::UI::Button* _pauseButton = nullptr;
    Engine::UI::Text* _levelTimeText = nullptr;
    int _clickListener = 0;
    int _pauseListener = 0;
};

}  // namespace Game::UI::Hud
