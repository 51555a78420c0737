#pragma once
// What a pointer (a finger or the mouse) is doing, handed to the handlers of pointer events.

#include <cstdint>
#include <glm/vec2.hpp>

namespace Engine {
class GameObject;
}

namespace Engine::UI {

struct PointerEventData {
    static constexpr std::int64_t kMouseId = -1;

    std::int64_t pointerId = 0;  // Finger id, or kMouseId.
    glm::vec2 position{0.0f};    // Screen pixels from the bottom-left.
    glm::vec2 delta{0.0f};       // Movement since the last frame, pixels.
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};    // Mouse wheel (y + away from the user).
    GameObject* hovered = nullptr;  // The object whose graphic is under the pointer.
    GameObject* pressed = nullptr;  // The object that took the pointer down.
    GameObject* dragged = nullptr;  // The object being dragged.
    bool dragging = false;
    bool eligibleForClick = false;
};

}  // namespace Engine::UI
