/*
 * Scrolls a content rectangle up and down inside a window by drag, wheel or a set position. How
 * far it has scrolled is not stored but measured from the two rectangles each time, and movement
 * goes through MoveBy, which keeps it in range. Dragging also gathers a velocity, which LateUpdate
 * spends once the finger is up.
 */
#include "engine/ui/ScrollList.h"

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {
namespace {

// How far the content's top edge lies above the window's top edge, in the window's units.
float Overshoot(RectTransform& window, RectTransform& content) {
    // The local position is that of the pivot; the rectangle's y plus height leads from there to
    // the top edge. Both tops are compared in the window's space, so the content must be its
    // direct child.
    const float contentTop =
        content.GetTransform().GetLocalPosition().y + content.GetRect().y + content.GetRect().height;
    return contentTop - (window.GetRect().y + window.GetRect().height);
}

}  // namespace

void ScrollList::Awake() {
    if (RectTransform* rt = GetComponent<RectTransform>()) rt->SetClipsChildren(true);
}

float ScrollList::CanvasScale() {
    Canvas* canvas = GetComponentInParent<Canvas>();
    float s = canvas ? canvas->GetScaleFactor() : 1.0f;
    // Callers divide by this, so it must stay above zero.
    return s > 0 ? s : 1.0f;
}

float ScrollList::ScrollRange() {
    RectTransform* window = GetComponent<RectTransform>();
    if (!window || !_content) return 0.0f;
    return std::max(0.0f, _content->GetRect().height - window->GetRect().height);
}

bool ScrollList::MoveBy(float units) {
    RectTransform* window = GetComponent<RectTransform>();
    if (!window || !_content) return false;
    // Scrolled = how far the content's top has moved above the window's top; kept in [0, range].
    const float scrolled = Overshoot(*window, *_content);
    // With a range of 300 and 290 scrolled, asking for 50 more moves only 10.
    const float target = std::clamp(scrolled + units, 0.0f, ScrollRange());
    // False tells LateUpdate that the end is reached, so it can stop the glide.
    if (std::abs(target - scrolled) < 1e-4f) return false;
    glm::vec2 p = _content->GetAnchoredPosition();
    _content->SetAnchoredPosition({p.x, p.y + (target - scrolled)});
    return true;
}

float ScrollList::GetVerticalNormalizedPosition() {
    RectTransform* window = GetComponent<RectTransform>();
    const float range = ScrollRange();
    // Content that fits entirely counts as being at the top, which is 1.
    if (!window || !_content || range <= 0.0f) return 1.0f;
    return 1.0f - std::clamp(Overshoot(*window, *_content) / range, 0.0f, 1.0f);
}

void ScrollList::SetVerticalNormalizedPosition(float position) {
    RectTransform* window = GetComponent<RectTransform>();
    if (!window || !_content) return;
    // Position 1 is the top, so 0.25 with a range of 300 means 225 scrolled.
    const float target = (1.0f - std::clamp(position, 0.0f, 1.0f)) * ScrollRange();
    MoveBy(target - Overshoot(*window, *_content));
}

void ScrollList::OnBeginDrag(PointerEventData&) {
    _dragging = true;
    _velocity = 0.0f;
}

void ScrollList::OnDrag(PointerEventData& data) {
    // Content follows the finger: moving up shows what lies below.
    const float units = data.delta.y / CanvasScale();
    MoveBy(units);
    const float dt = Time::UnscaledDeltaTime();
    // Averages the old and new speed to smooth jerky input: from rest, two frames at 400 give 200,
    // then 300. A frame of zero length is skipped to avoid dividing by it.
    if (dt > 0.0f) _velocity = _velocity * 0.5f + (units / dt) * 0.5f;
}

void ScrollList::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollList::OnScroll(PointerEventData& data) {
    // Wheel away from the user scrolls up (back towards the top of the list).
    MoveBy(-data.scrollDelta.y * scrollSensitivity);
    _velocity = 0.0f;
}

void ScrollList::LateUpdate() {
    if (_dragging || !inertia || _velocity == 0.0f) return;
    const float dt = Time::UnscaledDeltaTime();
    if (!MoveBy(_velocity * dt)) {
        _velocity = 0.0f;
        return;
    }
    // Raising the rate to dt makes the slowdown independent of frame rate: 0.1 leaves a tenth
    // after one second, however many frames that took.
    _velocity *= std::pow(decelerationRate, dt);
    if (std::abs(_velocity) < 1.0f) _velocity = 0.0f;
}

}  // namespace Engine::UI
