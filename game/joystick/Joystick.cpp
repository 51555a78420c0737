/*
 * Turns each frame's input into IsTouched and a direction. Update takes one sample from GetTouch,
 * which tries touch, then mouse, then the axes. Touch and mouse go through ShowAt, which places
 * the base and knob, and MovePlayer, which limits the knob and derives the direction from where it
 * ends up; the axes set the direction directly. Hide leaves Horizontal and Vertical at their last
 * values, so readers must check IsTouched first.
 */
#include "game/joystick/Joystick.h"

#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UISystem.h"

#include <cmath>
#include <glm/geometric.hpp>

Joystick::Joystick() = default;

Joystick::Joystick(Engine::GameObject& circleObject, Engine::GameObject& dotObject)
    : circle(&circleObject), dot(&dotObject) {}

void Joystick::Start() { Hide(); }

Joystick::Sample Joystick::GetTouch() const {
    // The mode starts as None, and a pointer held by the UI returns it unchanged. Mouse and axes
    // are then not tried, so keys do not move the character while a button is pressed.
    Sample sample;
    if (Engine::Input::TouchCount() > 0) {
        sample.touch = Engine::Input::GetTouch(0);
        // A finger that went down on a widget belongs to the UI until it lifts.
        if (_input && _input->IsPointerConsumed(sample.touch.fingerId)) return sample;
        sample.mode = JoystickUsedType::Touch;
        return sample;
    }
    if (Engine::Input::GetMouseButton(0)) {
        if (_input && _input->IsPointerConsumed(Engine::UI::PointerEventData::kMouseId)) return sample;
        sample.touch.position = Engine::Input::MousePosition();
        sample.mode = JoystickUsedType::Mouse;
        return sample;
    }
    const float h = Engine::Input::GetAxisRaw("Horizontal");
    const float v = Engine::Input::GetAxisRaw("Vertical");
    if (std::abs(h) + std::abs(v) <= 1e-6f) return sample;
    sample.mode = JoystickUsedType::Keyboard;
    // The scale cancels out when Update normalizes: right alone gives (1.7, 0) and then (1, 0),
    // while right and up give (1.7, 1.7) and then about (0.71, 0.71).
    sample.touch.position = {Engine::Input::GetAxisRaw("Horizontal") * speedKoef * maxRadius,
                             Engine::Input::GetAxisRaw("Vertical") * speedKoef * maxRadius};
    return sample;
}

bool Joystick::IsTouchInLimit(float touchPositionY) const {
    const float height = static_cast<float>(Engine::Screen::Height());
    if (height <= 0.0f) return false;
    // Both ends are included: on a screen 1000 pixels high, heights 125 to 900 count.
    const float r = touchPositionY / height;
    return r >= minLimit && r <= maxLimit;
}

void Joystick::Update() {
    // Looked up on the first update and kept, so it must outlive this joystick.
    if (!_input) _input = &Engine::UI::UISystem::Get().Events();
    const Sample sample = GetTouch();
    _lastUsed = sample.mode;
    switch (sample.mode) {
        case JoystickUsedType::Touch:
            touchPosition = sample.touch.position;
            // Outside the band nothing changes, so a finger dragged out of it keeps the last
            // direction until it returns or lifts.
            if (!IsTouchInLimit(touchPosition.y)) return;
            IsTouched = true;
            switch (sample.touch.phase) {
                case Engine::TouchPhase::Began:
                    ShowAt(touchPosition);
                    break;
                case Engine::TouchPhase::Moved:
                case Engine::TouchPhase::Stationary:
                    MovePlayer();
                    break;
                case Engine::TouchPhase::Ended:
                    Hide();  // IsTouched stays until a frame without input
                    break;
                case Engine::TouchPhase::Cancelled:
                    break;
            }
            return;
        case JoystickUsedType::Mouse:
            touchPosition = sample.touch.position;
            if (!IsTouchInLimit(touchPosition.y)) return;
            // The mouse has no phases here, so the first held frame inside the band stands for the
            // press.
            if (!IsTouched) {
                IsTouched = true;
                ShowAt(touchPosition);
            }
            MovePlayer();
            return;
        case JoystickUsedType::Keyboard: {
            IsTouched = true;
            const float length = glm::length(sample.touch.position);
            touchPosition = length > 0.00001f ? sample.touch.position / length : glm::vec2(0.0f);
            Horizontal = touchPosition.x;
            Vertical = touchPosition.y;
            return;
        }
        case JoystickUsedType::None:
            // A finger's lift only hides the joystick; this is where Update ends the use.
            IsTouched = false;
            Hide();
            return;
    }
}

void Joystick::MovePlayer() {
    if (!dot) return;
    Engine::Transform& knob = dot->GetTransform();
    // Placing the knob in screen pixels and reading back its local position gives its offset from
    // the base, which relies on the knob being the base's child.
    knob.SetPosition({touchPosition.x, touchPosition.y, 0.0f});
    glm::vec3 local = knob.GetLocalPosition();
    float x = local.x;
    float y = local.y;
    // An offset of (170, 0) is scaled by 0.5 to (85, 0), giving Horizontal 1; (34, 0) stays and
    // gives 0.4. The centre never reaches the division.
    if (x * x + y * y > maxRadius * maxRadius) {
        const float scale = maxRadius / std::sqrt(x * x + y * y);
        x *= scale;
        y *= scale;
    }
    knob.SetLocalPosition({x, y, 0.0f});
    Horizontal = x / maxRadius;
    Vertical = y / maxRadius;
}

void Joystick::ShowAt(glm::vec2 position) {
    // The base goes first because moving it carries the knob along; the knob then lands on the
    // same point, at offset zero.
    for (Engine::GameObject* part : {circle, dot}) {
        if (!part) continue;
        part->SetActive(true);
        part->GetTransform().SetPosition({position.x, position.y, 0.0f});
    }
}

void Joystick::Hide() {
    if (circle) circle->SetActive(false);
    if (dot) dot->SetActive(false);
}
