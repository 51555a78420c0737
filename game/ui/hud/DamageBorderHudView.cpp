/*
 * Paints one colour, alpha included, onto each listed image; the entries must not be null.
 */
#include "game/ui/hud/DamageBorderHudView.h"

#include "engine/ui/Image.h"

namespace Game::UI::Hud {

void DamageBorderHudView::SetColor(glm::vec4 color) {
    for (Engine::UI::Image* image : _image) image->SetColor(color);
}

}  // namespace Game::UI::Hud
