#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace Engine::UI {

void RectTransform::SetAnchorMin(glm::vec2 v) {
    _in.anchorMin = v;
    Refresh();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    _in.anchorMax = v;
    Refresh();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    _in.anchorMin = min;
    _in.anchorMax = max;
    Refresh();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    _in.anchoredPosition = v;
    Refresh();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    _in.sizeDelta = v;
    Refresh();
}
void RectTransform::SetPivot(glm::vec2 v) {
    _in.pivot = v;
    Refresh();
}
void RectTransform::SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    RectLayout::SetOffsets(_in, offsetMin, offsetMax);
    Refresh();
}

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
    GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, worldPositionStays);
    // Keeping the world position means the local position the Transform computed is the truth;
    // otherwise the anchored position stays, as designers expect of a re-parented widget.
    _adoptLocal = worldPositionStays;
    if (!worldPositionStays && parent) ApplyLayout(parent->GetRect());
}

void RectTransform::SetLayoutInput(const RectLayoutInput& input) {
    _in = input;
    Refresh();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    _in.anchorMin = {0, 0};
    _in.anchorMax = {1, 1};
    RectLayout::SetOffsets(_in, {left, bottom}, {-right, -top});
    Refresh();
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 size) {
    _in.anchorMin = _in.anchorMax = anchor;
    _in.pivot = pivot;
    _in.anchoredPosition = anchoredPosition;
    _in.sizeDelta = size;
    Refresh();
}

void RectTransform::SetSize(glm::vec2 size) {
    glm::vec2 parent = _hasParentRect ? _parentRect.Size() : glm::vec2(0.0f);
    _in.sizeDelta = size - (_in.anchorMax - _in.anchorMin) * parent;
    Refresh();
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().GetParent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

void RectTransform::SetRect(const Rect& r) {
    if (r.width != _rect.width || r.height != _rect.height) ++_sizeVersion;
    _rect = r;
}

void RectTransform::Refresh() {
    if (!_hasParentRect) {
        // Not laid out yet: the size is what the size delta says; the position follows later.
        glm::vec2 size = _in.sizeDelta;
        SetRect({-_in.pivot.x * size.x, -_in.pivot.y * size.y, size.x, size.y});
        return;
    }
    ApplyLayout(_parentRect);
}

void RectTransform::ApplyLayout(const Rect& parentRect) {
    Transform& t = GetTransform();
    glm::vec3 local = t.GetLocalPosition();
    // Someone moved the Transform since the last layout (to a screen position, or to another
    // parent keeping its place): keep that place by turning it into the anchored position. The
    // local position is relative to the parent it has now, so a new parent's rectangle applies.
    const void* parent = t.GetParent();
    const bool moved =
        _adoptLocal || (_wroteLocal ? glm::vec2(local) != _lastLocal : glm::vec2(local) != glm::vec2(0.0f));
    _adoptLocal = false;
    if (moved) {
        const Rect& frame = (_hasParentRect && parent == _lastParent) ? _parentRect : parentRect;
        glm::vec2 reference = RectLayout::AnchorReference(frame, _in.anchorMin, _in.anchorMax, _in.pivot);
        _in.anchoredPosition = glm::vec2(local) - reference;
    }
    _lastParent = parent;
    _parentRect = parentRect;
    _hasParentRect = true;
    RectLayoutResult r = RectLayout::Compute(parentRect, _in);
    SetRect(r.rect);
    if (glm::vec2(local) != r.localPosition) t.SetLocalPosition({r.localPosition, local.z});
    _lastLocal = r.localPosition;
    _wroteLocal = true;
}

void RectTransform::SetRootRect(const Rect& rect) {
    SetRect(rect);
    _in.pivot = {0.5f, 0.5f};
    _in.sizeDelta = rect.Size();
    _hasParentRect = false;
    _wroteLocal = false;
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
    const glm::mat4 m = GetTransform().GetLocalToWorldMatrix();
    const glm::vec2 lo = _rect.Min(), hi = _rect.Max();
    const glm::vec2 local[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 p) const {
    glm::vec4 local = GetTransform().GetWorldToLocalMatrix() * glm::vec4(p, 0.0f, 1.0f);
    return {local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 p) const { return _rect.Contains(ScreenToLocal(p)); }

}  // namespace Engine::UI
