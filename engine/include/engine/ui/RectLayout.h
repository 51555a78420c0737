#pragma once
// The anchor arithmetic of UI rectangles, free of any scene object so it can be tested and reused.
//
// A child rectangle is described relative to its parent's rectangle:
//   anchorMin, anchorMax  fractions of the parent's size (0,0 = parent's lower-left, 1,1 = upper-right);
//                         equal anchors pin the child to one point, different ones stretch it.
//   sizeDelta             the child's size minus the distance between its anchors, in UI units.
//   pivot                 the point of the child (fractions of its own size) that sits at
//                         its position; rotation and scale happen about it.
//   anchoredPosition      offset of the pivot from the anchor reference point, which is the
//                         pivot-weighted point between the two anchors.
// Coordinates of the parent's rectangle are in the parent's local space, whose origin is the
// parent's pivot.

#include "engine/ui/Rect.h"

namespace Engine::UI {

struct RectLayoutInput {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 pivot{0.5f, 0.5f};
};

struct RectLayoutResult {
    glm::vec2 localPosition;  // The child's pivot in the parent's local space.
    Rect rect;                // The child's rectangle in its own local space (origin at its pivot).
};

namespace RectLayout {

// Where the child's anchor reference point lies in the parent's local space.
glm::vec2 AnchorReference(const Rect& parentRect, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot);

// The size the child ends up with.
glm::vec2 Size(const Rect& parentRect, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 sizeDelta);

RectLayoutResult Compute(const Rect& parentRect, const RectLayoutInput& input);

// Offsets of the child's corners from its anchor corners (the "left/bottom" and "right/top"
// insets designers edit for stretched rectangles), and their inverse.
glm::vec2 OffsetMin(const RectLayoutInput& input);
glm::vec2 OffsetMax(const RectLayoutInput& input);
void SetOffsets(RectLayoutInput& input, glm::vec2 offsetMin, glm::vec2 offsetMax);

}  // namespace RectLayout
}  // namespace Engine::UI
