#pragma once
// Input of the current frame: touches with phases, the mouse, keys, gamepad buttons and triggers,
// and the raw "Horizontal" and "Vertical" axes (arrow keys and WASD, a gamepad's left stick). The backend
// feeds device events during the Input phase; Input then freezes one snapshot for the whole frame. A scripted
// source (ScriptedInput, or any InputSource) can replace the devices for tests and autoplay.
// Positions are pixels from the bottom-left corner of the screen. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/ApplicationEvent.h"
#include "engine/runtime/Gamepad.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    std::int64_t fingerId = 0;
    glm::vec2 position{0.0f};       // pixels from the bottom-left
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

// Keys the engine knows by name. Letters and digits, the arrows and a few controls.
enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};
constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kMouseButtonCount = 3;  // 0 left, 1 right, 2 middle

// Everything one frame of input holds. The backends and scripted sources produce it.
struct InputSnapshot {
    std::vector<Touch> touches;
    glm::vec2 mousePosition{0.0f};
    std::array<bool, kMouseButtonCount> mouseHeld{};
    glm::vec2 mouseScroll{0.0f};  // wheel movement this frame (y: away from the user is +)
    std::array<bool, kKeyCount> keysHeld{};
    // Raw axes in [-1, 1]. Devices: keys give -1, 0 or 1; the gamepad stick its dead-zoned value.
    float horizontal = 0.0f;
    float vertical = 0.0f;
    // Focus and background changes a scripted source reports at the start of this frame (the
    // devices' come from the backend instead). Input::BeginFrame raises them, in this order.
    std::vector<ApplicationEvent> applicationEvents;
    // The gamepad: buttons held, triggers in [0, 1], the left stick in [-1, 1] (y up) before the
    // dead zone. A stick outside the dead zone drives the axes when no movement key is held.
    std::array<bool, kGamepadButtonCount> PadButtonsHeld{};
    std::array<float, kGamepadTriggerCount> PadTriggers{};
    glm::vec2 PadStick{0.0f};
};

// A source of whole input frames that replaces the devices while installed.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Fills the next frame's input. `frame` counts from 0, the first frame after installing.
    virtual void Next(int frame, InputSnapshot& out) = 0;
};

class Input {
public:
    // Touches of this frame, in the order the fingers went down. A touch reads Began on the
    // frame its finger goes down, Moved or Stationary while it stays, Ended or Cancelled on the
    // frame it lifts (and is gone on the next).
    static int TouchCount();
    // Throws std::out_of_range naming the index and the count.
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& Touches();

    static glm::vec2 MousePosition();
    static glm::vec2 MouseScrollDelta();
    // Held this frame; went down this frame; went up this frame. Buttons: 0 left, 1 right,
    // 2 middle; other numbers read false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool MousePresent();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();

    // "Horizontal" (left -1 .. right +1) or "Vertical" (down -1 .. up +1), unsmoothed, or a
    // trigger, "LeftTrigger" or "RightTrigger" (0 .. 1). Throws std::invalid_argument naming an
    // unknown axis.
    static float GetAxisRaw(std::string_view axisName);

    // Gamepad buttons of the frame, as keys: held, went down, went up (any pad: they add up).
    static bool GetPadButton(GamepadButton button);
    static bool GetPadButtonDown(GamepadButton button);
    static bool GetPadButtonUp(GamepadButton button);
    // In [0, 1].
    static float GetPadTrigger(GamepadTrigger trigger);
    // The left stick alone, after the dead zone (the axes also carry the keys).
    static glm::vec2 GetPadStick();
    // Pads connected now (0 headless or without a pad).
    static int GamepadCount();

    // Asks the pad to vibrate. Returns whether a pad took it: false headless, with no pad, or a
    // pad without motors. The strengths are clamped to [0, 1] and the length to (0, 2] seconds.
    static bool Rumble(const RumblePulse& pulse);
    // The backend's way to the motors (nullptr: none). Tests install one to see the pulses.
    using RumbleHandler = std::function<bool(const RumblePulse&)>;
    static void SetRumbleHandler(RumbleHandler handler);

    // Dead zone of the gamepad stick, as a fraction of full travel (default 0.2): smaller
    // deflections read 0, larger ones are rescaled to start from 0.
    static float StickDeadZone();
    static void SetStickDeadZone(float deadZone);

    // Installs a source that replaces the devices from the next frame on (nullptr: back to the
    // devices). The source is not owned and must outlive its use.
    static void SetSource(InputSource* source);
    static InputSource* GetSource();

    // Forgets everything (no touches, nothing held, devices as source, no rumble handler).
    static void Reset();

    // --- Fed by the backends ---

    // Device events between two frames.
    static void DeviceTouch(std::int64_t fingerId, glm::vec2 positionPixels, bool down, bool up,
                            bool cancelled = false);
    static void DeviceMouseMove(glm::vec2 positionPixels);
    static void DeviceMouseButton(int button, bool down);
    static void DeviceMouseWheel(glm::vec2 delta);
    static void DeviceKey(KeyCode key, bool down);
    // The gamepad's left stick, each axis in [-1, 1] (y up), before the dead zone.
    static void DeviceStick(glm::vec2 stick);
    static void DevicePadButton(GamepadButton button, bool down);
    static void DevicePadTrigger(GamepadTrigger trigger, float value);
    static void DeviceGamepadCount(int count);
    // The window lost focus or the device went away: release everything held.
    static void DeviceReleaseAll();

    // Freezes this frame's snapshot from the device events since the last frame (or from the
    // installed source). Called by the frame loop in the Input phase, after the backend pumped
    // the platform's events.
    static void BeginFrame();

    // The dead zone applied to one stick axis.
    static float ApplyDeadZone(float value, float deadZone);
};

}  // namespace Engine
