#pragma once
// The UI's event system: each frame it hit-tests every pointer (touches and the mouse) against
// the graphics of all canvases, topmost first, and delivers pointer down, up, click, enter,
// exit, drag and scroll to the handlers (PointerHandlers.h). A click is a down and an up on the
// same object without a drag taking the pointer away. Pointers that touch no graphic pass
// through: the game asks IsPointerOverUI / IsPointerConsumed before using a touch itself (the
// joystick does). Inactive or disabled widgets are never hit.

#include "engine/scene/Handle.h"
#include "engine/ui/PointerEventData.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class Graphic;

// One pointer's state in one frame, as the event system consumes it.
struct PointerSample {
    std::int64_t id = 0;
    glm::vec2 position{0.0f};
    bool down = false;  // Went down this frame.
    bool held = false;  // Is down now (also on the frame it went down).
    bool up = false;    // Lifted (or was cancelled) this frame.
};

class EventSystem {
public:
    // Reads this frame's touches, mouse button 0 and the wheel from Engine::Input.
    void ProcessInput();
    // Processes explicit samples (tests and tools). `hover` is the mouse position for enter and
    // exit, or nullptr when there is no mouse.
    void Process(const std::vector<PointerSample>& pointers, glm::vec2 scroll = {0, 0},
                 const glm::vec2* hover = nullptr);

    // The object of the topmost graphic under a screen point, or nullptr.
    GameObject* Raycast(glm::vec2 screenPoint) const;
    bool IsPointerOverUI(glm::vec2 screenPoint) const { return Raycast(screenPoint) != nullptr; }
    // Whether a pointer (finger id or PointerEventData::kMouseId) is over a graphic now.
    bool IsPointerOverUI(std::int64_t pointerId) const;
    // Whether a pointer went down on a graphic: the UI owns it until it lifts, even when it
    // wanders off the widget, so the game must not also act on it.
    bool IsPointerConsumed(std::int64_t pointerId) const;
    // Any pointer pressed on the UI this frame.
    bool AnyPointerConsumed() const;

    // Distance in pixels a pressed pointer moves before it becomes a drag.
    float GetDragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    void Reset();

private:
    struct PointerState {
        PointerEventData data;
        Handle<GameObject> hovered, pressed, dragged;
        bool overUI = false;
        bool consumed = false;
        bool lifted = false;
    };

    void ProcessPointer(PointerState& state, const PointerSample& sample);

    std::map<std::int64_t, PointerState> _pointers;
    Handle<GameObject> _mouseHover;
    float _dragThreshold = 10.0f;
};

}  // namespace Engine::UI
