#pragma once
// The level's weapon switcher in the game scene: its canvas, the column of slots at the right
// edge and the slot template, registered with the game view for its mediator; and the arrows to
// off-screen zombies.

#include <glm/vec2.hpp>

namespace Game::UI {
class GameView;
}
namespace Game::UI::Hud {
class DamageNumbersView;
}

namespace Game::Scenes {

void BuildWeaponSwitcher(Game::UI::GameView& gameView, glm::vec2 referenceResolution);
// The arrows to off-screen zombies: their canvas, and their view on the game view's object.
void BuildOffScreenMarkers(Game::UI::GameView& gameView, glm::vec2 referenceResolution);
// The damage numbers over hit zombies: their canvas and labels.
Game::UI::Hud::DamageNumbersView& BuildDamageNumbers(glm::vec2 referenceResolution);

}  // namespace Game::Scenes
