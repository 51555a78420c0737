#pragma once
// Builds the in-level screens into the game scene: the play HUD (time left, leave button), the
// survivor's health and the level's counters, the damage border, the pause window and the game-over window,
// each on a canvas of its own, inactive until shown.

#include <glm/vec2.hpp>

namespace Engine::UI {
class Button;
class RectTransform;
}  // namespace Engine::UI
namespace Game::UI {
class GameView;
}

namespace Game::Scenes {

class LevelHudBuilder {
public:
    LevelHudBuilder(Game::UI::GameView& gameView, glm::vec2 referenceResolution)
        : _gameView(gameView), _referenceResolution(referenceResolution) {}

    void Build();

    // Canvas sorting: the border under the play HUD under the joystick under the game-over window.
    static constexpr int kStatsCanvasOrder = 1;  // health, counters, low-health vignette
    static constexpr int kBorderCanvasOrder = 2;
    static constexpr int kPlayCanvasOrder = 3;
    static constexpr int kPauseCanvasOrder = 9;
    static constexpr int kGameOverCanvasOrder = 10;

private:
    void BuildPlayHud();
    void BuildPlayerStats();
    void BuildDamageBorder();
    void BuildPause();
    void BuildGameOver();

    Game::UI::GameView& _gameView;
    glm::vec2 _referenceResolution;
};

}  // namespace Game::Scenes
