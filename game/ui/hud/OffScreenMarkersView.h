#pragma once
// Small arrows at the screen's edge pointing to zombies the camera does not show, so a player
// sees what comes from off screen. The view holds the arrows (made from its template as many as
// are needed, up to kMaxMarkers) inside its container on a canvas; the view itself sits on the
// game view's object, where the play state finds the module views. OffScreenMarkersModule places
// the arrows every frame.

#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

#include <vector>

namespace Engine::UI {
class Canvas;
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace Game::UI::Hud {

class OffScreenMarkersView : public Engine::Behaviour {
public:
    static constexpr std::size_t kMaxMarkers = 12;
    // Pixels between an arrow's centre and the screen's edge.
    static constexpr float kEdgeMargin = 36.0f;

    OffScreenMarkersView() = default;
    OffScreenMarkersView(Engine::UI::Canvas* canvas, Engine::UI::RectTransform* container,
                         Engine::UI::Image* markerPrefab)
        : _canvas(canvas), _container(container), _markerPrefab(markerPrefab) {}

    // Shows or hides the arrows' container (during a level only).
    void SetVisible(bool visible);

    // Shows `count` arrows from the first; hides the rest.
    void ShowMarkers(std::size_t count);
    // Puts arrow `index` (below the count shown) at `screen` pixels, pointing along `direction`.
    void PlaceMarker(std::size_t index, glm::vec2 screen, glm::vec2 direction);
    std::size_t ShownCount() const { return _shown; }
    const std::vector<Engine::UI::Image*>& Markers() const { return _markers; }

    // Where the arrow for a point at `screen` pixels (behind the camera: `behind`) stands on a
    // screen of `size`, and the way it points; nothing when the point is on the screen.
    struct Placement {
        bool OffScreen = false;
        glm::vec2 Position{0.0f};
        glm::vec2 Direction{1.0f, 0.0f};
    };
    static Placement Place(glm::vec2 screen, bool behind, glm::vec2 size);

private:
    Engine::UI::Canvas* _canvas = nullptr;
    Engine::UI::RectTransform* _container = nullptr;
    Engine::UI::Image* _markerPrefab = nullptr;
    std::vector<Engine::UI::Image*> _markers;
    std::size_t _shown = 0;
};

}  // namespace Game::UI::Hud
