#pragma once
// A vertical scroll view: its own rectangle is the window (it clips its descendants), its
// content child is moved up and down by dragging (finger or mouse) and by the mouse wheel,
// clamped so the content never leaves the window, with a little inertia after a fling.
// Contents shorter than the window do not move. The content must be a direct child. Give the content a
// VerticalLayoutGroup with fitHeightToContent for lists that grow.

#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine::UI {

class RectTransform;

class ScrollList : public Behaviour, public IDragHandler, public IScrollHandler {
public:
    RectTransform* GetContent() const { return _content; }
    void SetContent(RectTransform* content) { _content = content; }

    // Canvas units per wheel notch.
    float scrollSensitivity = 60.0f;
    bool inertia = true;
    // Fraction of speed kept after one second.
    float decelerationRate = 0.135f;

    // 1 = top of the content in view, 0 = bottom.
    float GetVerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float position);
    // How far the content can move, in canvas units (0 when it fits the window).
    float ScrollRange();
    float GetVelocity() const { return _velocity; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void Awake() override;
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override { _content = map.Remap(_content); }

private:
    // Returns whether the content moved (it stops at both ends).
    bool MoveBy(float canvasUnits);
    float CanvasScale();

    RectTransform* _content = nullptr;
    float _velocity = 0.0f;  // Canvas units per second.
    bool _dragging = false;
};

}  // namespace Engine::UI
