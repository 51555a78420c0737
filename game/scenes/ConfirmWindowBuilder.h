#pragma once
// Builds the confirmation window (Game::UI::Hud::ConfirmHudView) into the game scene: on a canvas
// of its own above every other window, menu's and level's alike, inactive until a question shows.

#include <glm/vec2.hpp>

namespace Game::UI {
class GameView;
}

namespace Game::Scenes {

void BuildConfirmWindow(Game::UI::GameView& gameView, glm::vec2 referenceResolution, int sortingOrder);

}  // namespace Game::Scenes
