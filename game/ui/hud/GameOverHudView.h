#pragma once
// The game-over window: the level's picture, won or lost, the cash and kills the level earned,
// and the way back to the menu.

#include "game/core/ui/BaseHud.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class RawImage;
class Text;
}  // namespace Engine::UI
namespace Game::Config {
struct ImageRef;
}
namespace Game::Scenes {
class LevelHudBuilder;
}

namespace Game::UI::Hud {

class GameOverHudView : public BaseHud {
public:
    Engine::UI::Button* BackToMenuButton() const { return _backToMenuButton; }

    void SetLevelIcon(const Game::Config::ImageRef& image);
    // Shows the win caption for a win and the loss caption otherwise.
    void SetLvlResultText(bool isWin);
    void SetStats(int cashLvl, int enemiesLvl);

protected:
    void OnEnable() override {}
    void OnDisable() override {}

private:
    friend class Game::Scenes::LevelHudBuilder;
    Engine::UI::RawImage* _lvlIcon = nullptr;
    Engine::UI::Button* _backToMenuButton = nullptr;
    Engine::GameObject* _winText = nullptr;
    Engine::GameObject* _loseText = nullptr;
    Engine::UI::Text* _cashLvlText = nullptr;
    Engine::UI::Text* _enemiesLvlText = nullptr;
};

}  // namespace Game::UI::Hud
