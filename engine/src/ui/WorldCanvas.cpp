/*
 * Describes one camera-facing canvas in the world: its size in canvas units, its scale to world
 * units and the resolution its content is meshed at. Cameras report how large they see it through
 * NotePixelsPerUnit, and the next build turns the largest report into a resolution with
 * UpdateResolution. Enabling and disabling register and unregister it with the UISystem, which
 * must be running.
 */
#include "engine/ui/WorldCanvas.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Engine::UI {

// Zero is allowed, while NaN fails the comparison and is refused. The rectangle follows at the
// next UpdateRoot.
void WorldCanvas::SetSize(glm::vec2 size) {
    if (!(size.x >= 0.0f && size.y >= 0.0f))
        throw std::invalid_argument("WorldCanvas::SetSize: the size of '" + GetGameObject().GetName() +
                                    "' must not be negative");
    _size = size;
}

void WorldCanvas::SetWorldScale(float scale) {
    // Zero or negative would draw nothing or a mirror image: refuse it where it is set.
    if (!(scale > 0.0f))
        throw std::invalid_argument("WorldCanvas::SetWorldScale: the scale of '" + GetGameObject().GetName() +
                                    "' must be above 0, not " + std::to_string(scale));
    _worldScale = scale;
}

// The offset is added along the world axes, so turning the object does not swing the canvas around
// it.
glm::vec3 WorldCanvas::Anchor() const { return GetTransform().GetPosition() + _offset; }

RectTransform& WorldCanvas::GetRectTransform() {
    RectTransform* rt = GetComponent<RectTransform>();
    return rt ? *rt : GetGameObject().AddComponent<RectTransform>();
}

// Places the rectangle so that the pivot is at the origin: 100 by 20 with pivot 0.5 starts at -50,
// -10. The pivot is read beforehand and set again after SetRootRect, so the object's own choice is
// kept.
void WorldCanvas::UpdateRoot() {
    RectTransform& rt = GetRectTransform();
    const glm::vec2 pivot = rt.GetPivot();
    const Rect rect{-_size.x * pivot.x, -_size.y * pivot.y, _size.x, _size.y};
    if (rt.GetRect() != rect || rt.GetSizeDelta() != _size) {
        rt.SetRootRect(rect);
        rt.SetPivot(pivot);
    }
}

// Keeps the largest value, so the closest view decides when several cameras see the canvas.
void WorldCanvas::NotePixelsPerUnit(float pixels) { _seenPixels = std::max(_seenPixels, pixels); }

float WorldCanvas::UpdateResolution() {
    // Few sizes of glyphs (powers of two, 1/8 to 8), and no change back and forth at a boundary.
    constexpr float kLowest = 0.125f, kHighest = 8.0f;
    const float seen = std::min(_seenPixels, kHighest);
    // Cleared so that the next build hears only from cameras that draw after this one.
    _seenPixels = 0.0f;
    if (seen <= 0.0f) return _resolution;  // not seen: keep what it had
    while (_resolution < kHighest && seen > _resolution) _resolution *= 2.0f;
    while (_resolution > kLowest && seen < _resolution * 0.45f) _resolution *= 0.5f;
    return _resolution;
}

void WorldCanvas::Awake() { GetRectTransform(); }
void WorldCanvas::OnEnable() { UISystem::Get().Register(*this); }
void WorldCanvas::OnDisable() { UISystem::Get().Unregister(*this); }

}  // namespace Engine::UI
