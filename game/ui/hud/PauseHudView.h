#pragma once
// The pause window of a level: the level stands still behind it; resume goes on, leave ends the
// level as the play HUD's leave button does.

#include "game/core/ui/BaseHud.h"

namespace Engine::UI {
class Button;
}
namespace Game::Scenes {
class LevelHudBuilder;
}

namespace Game::UI::Hud {

class PauseHudView : public BaseHud {
public:
    Engine::UI::Button* ResumeButton() const { return _resumeButton; }
    Engine::UI::Button* LeaveButton() const { return _leaveButton; }

protected:
    void OnEnable() override {}
    void OnDisable() override {}

private:
    friend class Game::Scenes::LevelHudBuilder;
    Engine::UI::Button* _resumeButton = nullptr;
    Engine::UI::Button* _leaveButton = nullptr;
};

}  // namespace Game::UI::Hud
