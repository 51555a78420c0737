#pragma once
// The rectangle of a UI object: anchors as fractions of the parent's rectangle, pivot,
// anchored position and size delta (see RectLayout.h for the arithmetic). It lives beside the
// object's Transform and keeps the Transform's local position in step, so local position,
// scale, rotation, world position and sibling order all come from the Transform as usual.
// Moving the Transform directly (SetPosition in screen pixels) is taken over on the next layout.

#include "engine/scene/Component.h"
#include "engine/ui/RectLayout.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine::UI {

class RectTransform : public Component {
public:
    glm::vec2 GetAnchorMin() const { return _in.anchorMin; }
    glm::vec2 GetAnchorMax() const { return _in.anchorMax; }
    glm::vec2 GetAnchoredPosition() const { return _in.anchoredPosition; }
    glm::vec2 GetSizeDelta() const { return _in.sizeDelta; }
    glm::vec2 GetPivot() const { return _in.pivot; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetPivot(glm::vec2 v);
    // Insets of the corners from the anchor corners (left/bottom and right/top).
    glm::vec2 GetOffsetMin() const { return RectLayout::OffsetMin(_in); }
    glm::vec2 GetOffsetMax() const { return RectLayout::OffsetMax(_in); }
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);
    // Shortcuts: stretch over the whole parent with insets, or sit at one anchor point.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 size);
    // Moves under another UI object. With worldPositionStays the widget stays where it is on
    // screen; without, it keeps its anchors and anchored position in the new parent. (A plain
    // Transform::SetParent keeps the anchored position unless the local position changed.)
    void SetParent(RectTransform* parent, bool worldPositionStays = false);
    // Sets the size by changing sizeDelta (the anchors stay).
    void SetSize(glm::vec2 size);

    // The rectangle in local units (origin at the pivot), as of the last layout or change.
    const Rect& GetRect() const { return _rect; }
    // The rectangle's corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(glm::vec3 corners[4]) const;
    // Whether a screen point (pixels from the bottom-left) lies inside the rectangle.
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;

    // Descendants are clipped to this rectangle when drawn and hit-tested (scroll views).
    bool ClipsChildren() const { return _clipsChildren; }
    void SetClipsChildren(bool clip) { _clipsChildren = clip; }

    // Counts changes of the rectangle's size (for widgets that cache their meshes).
    unsigned SizeVersion() const { return _sizeVersion; }

    // The RectTransform of the parent object, or nullptr at a canvas root.
    RectTransform* ParentRect() const;

    // Used by the layout pass: lays the rectangle out inside its parent's rectangle.
    void ApplyLayout(const Rect& parentRect);
    // Used by the canvas for its own root rectangle.
    void SetRootRect(const Rect& rect);
    const RectLayoutInput& LayoutInput() const { return _in; }
    // Sets anchors, pivot, position and size at once (layout groups and fitters).
    void SetLayoutInput(const RectLayoutInput& input);

private:
    void Refresh();
    void SetRect(const Rect& r);

    RectLayoutInput _in;
    Rect _rect{-50, -50, 100, 100};
    Rect _parentRect{0, 0, 0, 0};
    bool _hasParentRect = false;
    glm::vec2 _lastLocal{0.0f};
    const void* _lastParent = nullptr;  // Compared only: which Transform the last layout saw as parent.
    bool _wroteLocal = false;
    bool _clipsChildren = false;
    bool _adoptLocal = false;
    unsigned _sizeVersion = 0;
};

}  // namespace Engine::UI
