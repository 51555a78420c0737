/*
 * Insets a rectangle by margins shared by all instances, rechecked every frame.
 */
#include "game/ui/SafeArea.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/CanvasScale.h"

namespace Game::UI {

namespace {
glm::vec4 s_insets{0.0f};
}

void SafeArea::SetInsets(glm::vec4 leftTopRightBottom) {
    // Negative margins become 0, so the initial _applied of -1 never matches and the first layout
    // goes through.
    s_insets = glm::max(leftTopRightBottom, glm::vec4(0.0f));
}

glm::vec4 SafeArea::Insets() { return s_insets; }

void SafeArea::Apply() {
    auto* rect = GetComponent<Engine::UI::RectTransform>();
    if (!rect) return;
    const float scale = CanvasScale(GetGameObject().GetComponentInParent<Engine::UI::Canvas>());
    if (s_insets == _applied && scale == _appliedScale) return;
    _applied = s_insets;
    _appliedScale = scale;
    // Pixels to canvas units: 90 pixels at scale 3 become 30.
    const glm::vec4 units = s_insets / scale;
    rect->Stretch(units.x, units.w, units.z, units.y);
}

}  // namespace Game::UI
