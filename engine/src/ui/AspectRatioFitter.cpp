/*
 * Resizes a UI rectangle so that its width divided by its height matches a set ratio, by one of
 * several modes. It works out the current size from the layout input, derives the wanted size, and
 * turns that back into anchors, position and size delta. Values already in place are not set
 * again.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine::UI {

void AspectRatioFitter::Apply(const Rect& parent) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || _mode == AspectMode::None) return;
    RectLayoutInput in = rt->LayoutInput();
    const glm::vec2 size = RectLayout::Size(parent, in.anchorMin, in.anchorMax, in.sizeDelta);
    glm::vec2 wanted = size;
    switch (_mode) {
        case AspectMode::WidthControlsHeight:
            wanted.y = size.x / _ratio;
            break;
        case AspectMode::HeightControlsWidth:
            wanted.x = size.y * _ratio;
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // Centre on the parent and take its whole width or height, whichever the mode asks.
            const bool parentWider = parent.width / std::max(parent.height, 1e-6f) > _ratio;
            // For ratio 2 in a 300 by 100 parent, the parent is wider: fitting takes the height
            // and gives 200 by 100, enveloping takes the width and gives 300 by 150.
            const bool byHeight = (_mode == AspectMode::FitInParent) == parentWider;
            wanted = byHeight ? glm::vec2(parent.height * _ratio, parent.height)
                              : glm::vec2(parent.width, parent.width / _ratio);
            in.anchorMin = {0.5f, 0.5f};
            in.anchorMax = {0.5f, 0.5f};
            in.anchoredPosition = {0.0f, 0.0f};
            break;
        }
        case AspectMode::None:
            break;
    }
    // Only the part beyond the anchors' span is stored. Centred anchors span nothing, so there the
    // delta is the whole size.
    const glm::vec2 sizeDelta = wanted - (in.anchorMax - in.anchorMin) * parent.Size();
    if (in.anchorMin != rt->GetAnchorMin() || in.anchorMax != rt->GetAnchorMax())
        rt->SetAnchors(in.anchorMin, in.anchorMax);
    if (in.anchoredPosition != rt->GetAnchoredPosition()) rt->SetAnchoredPosition(in.anchoredPosition);
    if (sizeDelta != rt->GetSizeDelta()) rt->SetSizeDelta(sizeDelta);
}

}  // namespace Engine::UI
