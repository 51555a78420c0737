// Input: device events collected between frames, frozen into one snapshot per frame.

#include "engine/runtime/Input.h"

#include "engine/runtime/Application.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/common.hpp>

namespace Engine {

namespace {

// A finger as the devices reported it since the last frame.
struct DeviceFinger {
    std::int64_t id = 0;
    glm::vec2 position{0.0f};
    bool wentDown = false;  // down since the last frame (Began still to be reported)
    bool lifted = false;    // up since the last frame
    bool cancelled = false;
    bool moved = false;
};

struct DeviceState {
    std::vector<DeviceFinger> fingers;  // in the order they went down
    glm::vec2 mousePosition{0.0f};
    bool mouseSeen = false;
    std::array<bool, kMouseButtonCount> mouseHeld{};
    std::array<bool, kMouseButtonCount> mousePressed{};
    std::array<bool, kMouseButtonCount> mouseReleased{};
    glm::vec2 scroll{0.0f};
    std::array<bool, kKeyCount> keysHeld{};
    std::array<bool, kKeyCount> keysPressed{};
    std::array<bool, kKeyCount> keysReleased{};
    glm::vec2 stick{0.0f};
};

struct FrameState {
    InputSnapshot snapshot;
    std::array<bool, kMouseButtonCount> mouseDown{};
    std::array<bool, kMouseButtonCount> mouseUp{};
    std::array<bool, kKeyCount> keyDown{};
    std::array<bool, kKeyCount> keyUp{};
    bool mousePresent = false;
};

DeviceState g_device;
FrameState g_frame;
InputSource* g_source = nullptr;
int g_sourceFrame = 0;
float g_deadZone = 0.2f;

int KeyIndex(KeyCode key) {
    int index = static_cast<int>(key);
    return index > 0 && index < kKeyCount ? index : -1;
}

bool ValidButton(int button) { return button >= 0 && button < kMouseButtonCount; }

float KeyAxis(const std::array<bool, kKeyCount>& keys, KeyCode negA, KeyCode negB, KeyCode posA,
              KeyCode posB) {
    auto held = [&](KeyCode k) { return keys[static_cast<std::size_t>(k)]; };
    float value = 0.0f;
    if (held(posA) || held(posB)) value += 1.0f;
    if (held(negA) || held(negB)) value -= 1.0f;
    return value;
}

// Touches of this frame from the fingers the devices reported; lifted fingers are reported
// once as Ended or Cancelled and then forgotten.
std::vector<Touch> TouchesFromDevice() {
    std::vector<Touch> touches;
    for (DeviceFinger& f : g_device.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        if (f.wentDown) {
            t.phase = TouchPhase::Began;  // a tap within one frame ends on the next
            f.wentDown = false;
        } else if (f.lifted) {
            t.phase = f.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
            f.id = -1;  // marks it for removal below
        } else {
            t.phase = f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        f.moved = false;
        touches.push_back(t);
    }
    std::erase_if(g_device.fingers, [](const DeviceFinger& f) { return f.id == -1; });
    return touches;
}

InputSnapshot SnapshotFromDevice() {
    InputSnapshot s;
    s.touches = TouchesFromDevice();
    s.mousePosition = g_device.mousePosition;
    // A click that went down and up between two frames still reads as held for one frame.
    for (int b = 0; b < kMouseButtonCount; ++b)
        s.mouseHeld[b] = g_device.mouseHeld[b] || (g_device.mousePressed[b] && g_device.mouseReleased[b]);
    s.mouseScroll = g_device.scroll;
    for (int k = 0; k < kKeyCount; ++k)
        s.keysHeld[k] = g_device.keysHeld[k] || (g_device.keysPressed[k] && g_device.keysReleased[k]);

    float h = KeyAxis(s.keysHeld, KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    float v = KeyAxis(s.keysHeld, KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    // Keys win over the stick, so a resting stick with a little drift never masks them.
    if (h == 0.0f && v == 0.0f) {
        h = Input::ApplyDeadZone(g_device.stick.x, g_deadZone);
        v = Input::ApplyDeadZone(g_device.stick.y, g_deadZone);
    }
    s.horizontal = h;
    s.vertical = v;
    return s;
}

}  // namespace

int Input::TouchCount() { return static_cast<int>(g_frame.snapshot.touches.size()); }

const Touch& Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount())
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " out of " +
                                std::to_string(TouchCount()) + " touches");
    return g_frame.snapshot.touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::Touches() { return g_frame.snapshot.touches; }
glm::vec2 Input::MousePosition() { return g_frame.snapshot.mousePosition; }
glm::vec2 Input::MouseScrollDelta() { return g_frame.snapshot.mouseScroll; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && g_frame.snapshot.mouseHeld[button]; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && g_frame.mouseDown[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && g_frame.mouseUp[button]; }
bool Input::MousePresent() { return g_frame.mousePresent; }

bool Input::GetKey(KeyCode key) {
    int i = KeyIndex(key);
    return i >= 0 && g_frame.snapshot.keysHeld[i];
}

bool Input::GetKeyDown(KeyCode key) {
    int i = KeyIndex(key);
    return i >= 0 && g_frame.keyDown[i];
}

bool Input::GetKeyUp(KeyCode key) {
    int i = KeyIndex(key);
    return i >= 0 && g_frame.keyUp[i];
}

bool Input::AnyKey() {
    return std::any_of(g_frame.snapshot.keysHeld.begin(), g_frame.snapshot.keysHeld.end(),
                       [](bool b) { return b; });
}

float Input::GetAxisRaw(std::string_view axisName) {
    if (axisName == "Horizontal") return g_frame.snapshot.horizontal;
    if (axisName == "Vertical") return g_frame.snapshot.vertical;
    throw std::invalid_argument("Input::GetAxisRaw: unknown axis \"" + std::string(axisName) +
                                "\" (known: \"Horizontal\", \"Vertical\")");
}

float Input::StickDeadZone() { return g_deadZone; }

void Input::SetStickDeadZone(float deadZone) {
    if (!(deadZone >= 0.0f && deadZone < 1.0f))
        throw std::invalid_argument("Input::SetStickDeadZone: expected [0, 1), got " +
                                    std::to_string(deadZone));
    g_deadZone = deadZone;
}

void Input::SetSource(InputSource* source) {
    g_source = source;
    g_sourceFrame = 0;
}

InputSource* Input::GetSource() { return g_source; }

void Input::Reset() {
    g_device = DeviceState{};
    g_frame = FrameState{};
    g_source = nullptr;
    g_sourceFrame = 0;
    g_deadZone = 0.2f;
}

void Input::DeviceTouch(std::int64_t fingerId, glm::vec2 positionPixels, bool down, bool up, bool cancelled) {
    auto it = std::find_if(g_device.fingers.begin(), g_device.fingers.end(),
                           [&](const DeviceFinger& f) { return f.id == fingerId && !f.lifted; });
    if (down || it == g_device.fingers.end()) {
        if (!down && !up) return;  // motion of a finger we never saw go down
        DeviceFinger f;
        f.id = fingerId;
        f.position = positionPixels;
        f.wentDown = true;
        g_device.fingers.push_back(f);
        it = g_device.fingers.end() - 1;
    }
    if (it->position != positionPixels) it->moved = true;
    it->position = positionPixels;
    if (up) {
        it->lifted = true;
        it->cancelled = cancelled;
    }
}

void Input::DeviceMouseMove(glm::vec2 positionPixels) {
    g_device.mousePosition = positionPixels;
    g_device.mouseSeen = true;
}

void Input::DeviceMouseButton(int button, bool down) {
    if (!ValidButton(button)) return;
    g_device.mouseSeen = true;
    g_device.mouseHeld[button] = down;
    (down ? g_device.mousePressed : g_device.mouseReleased)[button] = true;
}

void Input::DeviceMouseWheel(glm::vec2 delta) { g_device.scroll += delta; }

void Input::DeviceKey(KeyCode key, bool down) {
    int i = KeyIndex(key);
    if (i < 0) return;
    if (down && g_device.keysHeld[i]) return;  // key repeat
    g_device.keysHeld[i] = down;
    (down ? g_device.keysPressed : g_device.keysReleased)[i] = true;
}

void Input::DeviceStick(glm::vec2 stick) {
    g_device.stick = glm::clamp(stick, glm::vec2(-1.0f), glm::vec2(1.0f));
}

void Input::DeviceReleaseAll() {
    for (DeviceFinger& f : g_device.fingers) {
        f.lifted = true;
        f.cancelled = true;
    }
    for (int b = 0; b < kMouseButtonCount; ++b)
        if (g_device.mouseHeld[b]) DeviceMouseButton(b, false);
    for (int k = 1; k < kKeyCount; ++k)
        if (g_device.keysHeld[k]) DeviceKey(static_cast<KeyCode>(k), false);
    g_device.stick = glm::vec2(0.0f);
}

void Input::BeginFrame() {
    const FrameState previous = g_frame;
    FrameState next;
    if (g_source) {
        g_source->Next(g_sourceFrame++, next.snapshot);
        next.snapshot.horizontal = std::clamp(next.snapshot.horizontal, -1.0f, 1.0f);
        next.snapshot.vertical = std::clamp(next.snapshot.vertical, -1.0f, 1.0f);
        for (int b = 0; b < kMouseButtonCount; ++b) {
            next.mouseDown[b] = next.snapshot.mouseHeld[b] && !previous.snapshot.mouseHeld[b];
            next.mouseUp[b] = !next.snapshot.mouseHeld[b] && previous.snapshot.mouseHeld[b];
        }
        for (int k = 0; k < kKeyCount; ++k) {
            next.keyDown[k] = next.snapshot.keysHeld[k] && !previous.snapshot.keysHeld[k];
            next.keyUp[k] = !next.snapshot.keysHeld[k] && previous.snapshot.keysHeld[k];
        }
        next.mousePresent = true;
    } else {
        next.snapshot = SnapshotFromDevice();
        next.mouseDown = g_device.mousePressed;
        next.mouseUp = g_device.mouseReleased;
        next.keyDown = g_device.keysPressed;
        next.keyUp = g_device.keysReleased;
        next.mousePresent = g_device.mouseSeen;
        g_device.mousePressed = {};
        g_device.mouseReleased = {};
        g_device.keysPressed = {};
        g_device.keysReleased = {};
        g_device.scroll = glm::vec2(0.0f);
    }

    // Movement since the previous frame, for whichever source.
    for (Touch& t : next.snapshot.touches) {
        if (t.phase == TouchPhase::Began || t.deltaPosition != glm::vec2(0.0f)) continue;
        for (const Touch& p : previous.snapshot.touches)
            if (p.fingerId == t.fingerId) t.deltaPosition = t.position - p.position;
    }
    g_frame = std::move(next);
    // Listeners may read this frame's input, so the frame is in place first.
    for (ApplicationEvent event : g_frame.snapshot.applicationEvents) Application::RaiseEvent(event);
}

float Input::ApplyDeadZone(float value, float deadZone) {
    float magnitude = std::fabs(value);
    if (magnitude <= deadZone) return 0.0f;
    float scaled = std::min((magnitude - deadZone) / (1.0f - deadZone), 1.0f);
    return std::copysign(scaled, value);
}

}  // namespace Engine
