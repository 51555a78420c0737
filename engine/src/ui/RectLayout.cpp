/*
 * Does the anchor and pivot arithmetic for rectangles, with no state of its own. Compute gives a
 * child's position and rectangle from its parent's, while the offset functions convert between
 * edge offsets and the stored position and size delta.
 */
#include "engine/ui/RectLayout.h"

namespace Engine::UI::RectLayout {

glm::vec2 AnchorReference(const Rect& parentRect, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot) {
    // The pivot also picks the point between the anchors: anchors 0 and 1 with pivot 0.5 give the
    // parent's middle.
    glm::vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentRect.Min() + parentRect.Size() * anchor;
}

glm::vec2 Size(const Rect& parentRect, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 sizeDelta) {
    return (anchorMax - anchorMin) * parentRect.Size() + sizeDelta;
}

RectLayoutResult Compute(const Rect& parentRect, const RectLayoutInput& in) {
    RectLayoutResult out;
    glm::vec2 size = Size(parentRect, in.anchorMin, in.anchorMax, in.sizeDelta);
    out.localPosition =
        AnchorReference(parentRect, in.anchorMin, in.anchorMax, in.pivot) + in.anchoredPosition;
    // The pivot is the local origin, so a 100 wide rectangle with pivot 0.5 starts at -50.
    out.rect = Rect{-in.pivot.x * size.x, -in.pivot.y * size.y, size.x, size.y};
    return out;
}

glm::vec2 OffsetMin(const RectLayoutInput& in) { return in.anchoredPosition - in.sizeDelta * in.pivot; }

glm::vec2 OffsetMax(const RectLayoutInput& in) {
    return in.anchoredPosition + in.sizeDelta * (glm::vec2(1.0f) - in.pivot);
}

void SetOffsets(RectLayoutInput& in, glm::vec2 offsetMin, glm::vec2 offsetMax) {
    // Set first, because the position below is derived from it.
    in.sizeDelta = offsetMax - offsetMin;
    in.anchoredPosition = offsetMin + in.sizeDelta * in.pivot;
}

}  // namespace Engine::UI::RectLayout
