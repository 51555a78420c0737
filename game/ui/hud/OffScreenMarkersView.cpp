/*
 * Computes where edge arrows belong and keeps a pool of arrow images to show there. Place is pure
 * geometry in screen pixels; ShowMarkers sets how many arrows are active, and PlaceMarker then
 * moves those, so it has to come second. Arrows are reused and hidden rather than destroyed.
 */
#include "game/ui/hud/OffScreenMarkersView.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Game::UI::Hud {

namespace {
// The theme's arrow sprite points along +90 degrees of this turn from the screen's +x.
constexpr float kSpriteTurn = 90.0f;
}  // namespace

OffScreenMarkersView::Placement OffScreenMarkersView::Place(glm::vec2 screen, bool behind, glm::vec2 size) {
    Placement placement;
    const glm::vec2 centre = size * 0.5f;
    // A point behind the camera projects mirrored through the centre.
    if (behind) screen = centre - (screen - centre);
    const bool inside = !behind && screen.x >= 0 && screen.x <= size.x && screen.y >= 0 && screen.y <= size.y;
    if (inside) return placement;
    glm::vec2 direction = screen - centre;
    // A point behind the camera can project onto the centre, where there is no direction to
    // normalize; a fixed one is used instead.
    if (glm::length(direction) < 1e-3f) direction = {0.0f, -1.0f};
    direction = glm::normalize(direction);
    // Along the direction from the centre to the edge of the screen inset by the margin.
    const glm::vec2 half = glm::max(centre - glm::vec2(kEdgeMargin), glm::vec2(1.0f));
    // The nearer of the two edge crossings wins. On a 1920 by 1080 screen a point at (2500, 540)
    // gives direction (1, 0), tx = 924 and ty = 1e9, so the arrow stands at (1884, 540), 36 pixels
    // from the edge.
    const float tx = std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e9f;
    const float ty = std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e9f;
    placement.OffScreen = true;
    placement.Position = centre + direction * std::min(tx, ty);
    placement.Direction = direction;
    return placement;
}

void OffScreenMarkersView::SetVisible(bool visible) {
    if (_container) _container->GetGameObject().SetActive(visible);
}

void OffScreenMarkersView::ShowMarkers(std::size_t count) {
    count = std::min(count, kMaxMarkers);
    while (_markers.size() < count && _markerPrefab) {
        if (!_container) break;
        Engine::UI::Image& marker = Engine::Instantiate(*_markerPrefab, &_container->GetTransform());
        _markers.push_back(&marker);
    }
    for (std::size_t i = 0; i < _markers.size(); ++i) _markers[i]->GetGameObject().SetActive(i < count);
    // Without a template or container the pool may be smaller than the request; this bound keeps
    // PlaceMarker's index inside it.
    _shown = std::min(count, _markers.size());
}

void OffScreenMarkersView::PlaceMarker(std::size_t index, glm::vec2 screen, glm::vec2 direction) {
    if (index >= _shown) return;
    // Converts pixels to canvas units; with no canvas or a zero scale, pixels are used as they
    // are.
    const float scale = _canvas && _canvas->GetScaleFactor() > 0 ? _canvas->GetScaleFactor() : 1.0f;
    Engine::UI::RectTransform& rect = _markers[index]->GetRectTransform();
    rect.SetAnchoredPosition(screen / scale);
    // Direction (1, 0) gives 0 + 90 = 90 degrees, and (0, -1) gives -90 + 90 = 0.
    const float degrees = std::atan2(direction.y, direction.x) * 57.2957795f + kSpriteTurn;
    rect.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

}  // namespace Game::UI::Hud
