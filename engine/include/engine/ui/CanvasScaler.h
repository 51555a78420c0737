#pragma once
// Scales a canvas to the screen: a layout designed for a reference resolution keeps its
// proportions on any screen. "Match" blends between fitting the width (0) and the height (1)
// in log space, as the usual engines do; the game's canvases match height at 1920x1080.

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace Engine::UI {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode GetScaleMode() const { return _mode; }
    void SetScaleMode(ScaleMode mode) { _mode = mode; }
    glm::vec2 GetReferenceResolution() const { return _reference; }
    void SetReferenceResolution(glm::vec2 r) { _reference = r; }
    float GetMatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = match; }
    // Used in ConstantPixelSize mode.
    float GetConstantScaleFactor() const { return _constant; }
    void SetConstantScaleFactor(float s) { _constant = s; }

    float ScaleFactorFor(glm::vec2 screenSize) const;
    // Pure arithmetic, for any caller: 2^lerp(log2(w/rw), log2(h/rh), match).
    static float ComputeScaleFactor(glm::vec2 screenSize, glm::vec2 referenceResolution, float match);

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 _reference{1920.0f, 1080.0f};
    float _match = 1.0f;
    float _constant = 1.0f;
};

}  // namespace Engine::UI
