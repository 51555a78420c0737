#pragma once
// Keeps its rectangle at an aspect ratio (width / height) by resizing it: by width, by height,
// or to fit inside or cover its parent (the menu's camera picture uses screen width / height).

#include "engine/scene/Component.h"

namespace Engine::UI {

class AspectRatioFitter : public Component {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode GetAspectMode() const { return _mode; }
    void SetAspectMode(AspectMode mode) { _mode = mode; }
    float GetAspectRatio() const { return _ratio; }
    void SetAspectRatio(float ratio) { _ratio = ratio > 0.0f ? ratio : 1.0f; }

    // Used by the layout pass before the rectangle is laid out in its parent.
    void Apply(const struct Rect& parentRect);

private:
    AspectMode _mode = AspectMode::FitInParent;
    float _ratio = 1.0f;
};

}  // namespace Engine::UI
