#pragma once
// The on-screen joystick the player walks with. It appears where a finger goes down (between
// 12.5 % and 90 % of the screen's height), follows the finger with a knob held within 85 overlay
// units of its centre, and publishes whether it is in use and a direction of length at most 1.
// A held mouse button works like a finger, and the "Horizontal"/"Vertical" axes (arrow keys, WASD,
// a gamepad stick) give a direction without showing it. A touch or click that the UI took (a tap
// on a button) never moves it.
//
//   joystick.IsTouched          // in use this frame
//   joystick.Horizontal         // screen x part, -1..1 (the walk maps it to world x)
//   joystick.Vertical           // screen y part, -1..1 (the walk maps it to world z)
//
// `circle` (the base) and `dot` (the knob, a child of the base) are objects of a screen-space
// canvas, placed in screen pixels. The play state enables it for a level and disables it after.

#include "engine/runtime/Input.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class EventSystem;
}

enum class JoystickUsedType { None = 0, Touch = 1, Mouse = 2, Keyboard = 3 };

class Joystick : public Engine::Behaviour {
public:
    static constexpr float minLimit = 0.125f;
    static constexpr float maxLimit = 0.9f;
    static constexpr float maxRadius = 85.0f;

    Joystick();
    Joystick(Engine::GameObject& circleObject, Engine::GameObject& dotObject);

    Engine::GameObject* circle = nullptr;
    Engine::GameObject* dot = nullptr;
    glm::vec2 touchPosition{0.0f};
    bool IsTouched = false;
    float Horizontal = 0.0f;
    float Vertical = 0.0f;
    float speedKoef = 0.02f;

    // The kind of input found in the last update.
    JoystickUsedType LastUsedType() const { return _lastUsed; }

    // Reads the frame's input before the game's timer ticks (the character's states read it).
    int ExecutionOrder() const override { return kExecutionOrder; }
    static constexpr int kExecutionOrder = -100;

protected:
    void Start() override;
    void Update() override;

private:
    struct Sample {
        JoystickUsedType mode = JoystickUsedType::None;
        Engine::Touch touch;
    };

    Sample GetTouch() const;
    bool IsTouchInLimit(float touchPositionY) const;
    void MovePlayer();
    void ShowAt(glm::vec2 position);
    void Hide();

    Engine::UI::EventSystem* _input = nullptr;
    JoystickUsedType _lastUsed = JoystickUsedType::None;
};
