#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

float CanvasScaler::ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    match = std::clamp(match, 0.0f, 1.0f);
    // Blending in log space keeps "half-way" meaningful: a screen twice as wide and half as high
    // as the reference gets scale 1 at match 0.5.
    float logWidth = std::log2(screen.x / reference.x), logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
    if (_mode == ScaleMode::ConstantPixelSize) return _constant > 0 ? _constant : 1.0f;
    return ComputeScaleFactor(screen, _reference, _match);
}

}  // namespace Engine::UI
