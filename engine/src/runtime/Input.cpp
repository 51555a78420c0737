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
    // Only read together with lifted, where it selects Cancelled instead of Ended.
    bool cancelled = false;
    // Set when a report changes the position, and cleared once a frame has taken the finger over.
    bool moved = false;
};

// Collects what the Device functions report. Held states last until a matching release, while the
// pressed and released flags and the scroll cover only the time since the last device frame.
struct DeviceState {
    std::vector<DeviceFinger> fingers;  // in the order they went down
    glm::vec2 mousePosition{0.0f};
    // Turned on by the first mouse move or button, and back off only by Reset. MousePresent
    // reports it for device frames.
    bool mouseSeen = false;
    std::array<bool, kMouseButtonCount> mouseHeld{};
    // Kept apart from mouseReleased because a quick click sets both before the next frame, which
    // the held state alone could not show.
    std::array<bool, kMouseButtonCount> mousePressed{};
    std::array<bool, kMouseButtonCount> mouseReleased{};
    glm::vec2 scroll{0.0f};
    std::array<bool, kKeyCount> keysHeld{};
    std::array<bool, kKeyCount> keysPressed{};
    std::array<bool, kKeyCount> keysReleased{};
    glm::vec2 stick{0.0f};
    std::array<bool, kGamepadButtonCount> padHeld{};
    std::array<bool, kGamepadButtonCount> padPressed{};
    std::array<bool, kGamepadButtonCount> padReleased{};
    std::array<float, kGamepadTriggerCount> triggers{};
    int gamepads = 0;
};

// What the getters read. BeginFrame builds a new one and swaps it in whole, so answers about keys,
// buttons and touches stay the same throughout a frame.
struct FrameState {
    InputSnapshot snapshot;
    std::array<bool, kMouseButtonCount> mouseDown{};
    std::array<bool, kMouseButtonCount> mouseUp{};
    std::array<bool, kKeyCount> keyDown{};
    std::array<bool, kKeyCount> keyUp{};
    std::array<bool, kGamepadButtonCount> padDown{};
    std::array<bool, kGamepadButtonCount> padUp{};
    bool mousePresent = false;
};

DeviceState g_device;
FrameState g_frame;
// Not owned; it has to stay alive while it is set. Null means that input comes from the devices.
InputSource* g_source = nullptr;
int g_sourceFrame = 0;
// Reset repeats this default, so the two values belong together.
float g_deadZone = 0.2f;
Input::RumbleHandler g_rumble;

// Key value 0 is refused along with everything out of range. Callers test for -1 and treat such a
// key as not held.
int KeyIndex(KeyCode key) {
    int index = static_cast<int>(key);
    return index > 0 && index < kKeyCount ? index : -1;
}

bool ValidButton(int button) { return button >= 0 && button < kMouseButtonCount; }

// Two keys for the same direction count once, and opposite directions cancel out: left with A
// gives -1, left with D gives 0. The keys index the array directly, so they must be valid ones.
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
        // Checked before lifted: a finger that landed and left between two frames has both flags
        // set, and testing lifted first would report an end without a beginning.
        if (f.wentDown) {
            t.phase = TouchPhase::Began;  // a tap within one frame ends on the next
            f.wentDown = false;
        } else if (f.lifted) {
            t.phase = f.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
            f.id = -1;  // marks it for removal below
        } else {
            t.phase = f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // Also cleared in the frame of the Began, so a finger that slid a little while landing
        // reads as Stationary next unless it moves again.
        f.moved = false;
        touches.push_back(t);
    }
    // Removal waits until the loop is over, because erasing inside it would shift the fingers
    // still to be visited.
    std::erase_if(g_device.fingers, [](const DeviceFinger& f) { return f.id == -1; });
    return touches;
}

// Building the touches uses up the fingers' flags, so this may run only once per device frame. The
// pressed, released and scroll values are read here but cleared later by BeginFrame.
InputSnapshot SnapshotFromDevice() {
    InputSnapshot s;
    s.touches = TouchesFromDevice();
    s.mousePosition = g_device.mousePosition;
    // A click that went down and up between two frames still reads as held for one frame.
    for (int b = 0; b < kMouseButtonCount; ++b)
        s.mouseHeld[b] = g_device.mouseHeld[b] || (g_device.mousePressed[b] && g_device.mouseReleased[b]);
    s.mouseScroll = g_device.scroll;
    // The rule for clicks applies to keys as well. As the axes below are computed from this
    // result, a W tapped between two frames still gives a vertical axis of 1 for one frame.
    for (int k = 0; k < kKeyCount; ++k)
        s.keysHeld[k] = g_device.keysHeld[k] || (g_device.keysPressed[k] && g_device.keysReleased[k]);

    for (int b = 0; b < kGamepadButtonCount; ++b)
        s.PadButtonsHeld[b] = g_device.padHeld[b] || (g_device.padPressed[b] && g_device.padReleased[b]);
    s.PadTriggers = g_device.triggers;
    // Stored raw; the dead zone is applied by AddStickToAxes and GetPadStick.
    s.PadStick = g_device.stick;
    s.horizontal = KeyAxis(s.keysHeld, KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    s.vertical = KeyAxis(s.keysHeld, KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    return s;
}

// Keys (or a script's axes) win over the stick, so a resting stick with a little drift never
// masks them.
void AddStickToAxes(InputSnapshot& s) {
    // Both axes are tested together: holding D alone shuts out the stick entirely, so pushing it
    // up adds no vertical movement.
    if (s.horizontal != 0.0f || s.vertical != 0.0f) return;
    s.horizontal = Input::ApplyDeadZone(s.PadStick.x, g_deadZone);
    s.vertical = Input::ApplyDeadZone(s.PadStick.y, g_deadZone);
}

bool ValidPadButton(GamepadButton button) {
    return static_cast<int>(button) >= 0 && static_cast<int>(button) < kGamepadButtonCount;
}

}  // namespace

int Input::TouchCount() { return static_cast<int>(g_frame.snapshot.touches.size()); }

// The reference points into the current frame and is good until the next BeginFrame replaces it.
// With no touches every index throws.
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

// Looks at held keyboard keys only; mouse and gamepad buttons do not count.
bool Input::AnyKey() {
    return std::any_of(g_frame.snapshot.keysHeld.begin(), g_frame.snapshot.keysHeld.end(),
                       [](bool b) { return b; });
}

// Names are matched exactly. An unknown one throws instead of reading as 0, so a misspelt axis
// shows up at once.
float Input::GetAxisRaw(std::string_view axisName) {
    if (axisName == "Horizontal") return g_frame.snapshot.horizontal;
    if (axisName == "Vertical") return g_frame.snapshot.vertical;
    if (std::optional<GamepadTrigger> trigger = GamepadTriggerFromName(axisName))
        return GetPadTrigger(*trigger);
    throw std::invalid_argument("Input::GetAxisRaw: unknown axis \"" + std::string(axisName) +
                                "\" (known: \"Horizontal\", \"Vertical\", \"LeftTrigger\", "
                                "\"RightTrigger\")");
}

bool Input::GetPadButton(GamepadButton button) {
    return ValidPadButton(button) && g_frame.snapshot.PadButtonsHeld[static_cast<std::size_t>(button)];
}

bool Input::GetPadButtonDown(GamepadButton button) {
    return ValidPadButton(button) && g_frame.padDown[static_cast<std::size_t>(button)];
}

bool Input::GetPadButtonUp(GamepadButton button) {
    return ValidPadButton(button) && g_frame.padUp[static_cast<std::size_t>(button)];
}

float Input::GetPadTrigger(GamepadTrigger trigger) {
    const auto i = static_cast<std::size_t>(trigger);
    return i < g_frame.snapshot.PadTriggers.size() ? g_frame.snapshot.PadTriggers[i] : 0.0f;
}

// Each direction gets the dead zone by itself: at 0.2 a raw (0.1, 0.9) becomes (0, 0.875). Unlike
// the two named axes, this ignores the keys.
glm::vec2 Input::GetPadStick() {
    const glm::vec2 raw = g_frame.snapshot.PadStick;
    return {ApplyDeadZone(raw.x, g_deadZone), ApplyDeadZone(raw.y, g_deadZone)};
}

// Read from the device state, not the frame, so a pad plugged in shows up without waiting for the
// next snapshot, even while a source supplies the input.
int Input::GamepadCount() { return g_device.gamepads; }

// Limits the pulse before the handler sees it. Returns false without calling it when there is no
// handler or when nothing would be felt.
bool Input::Rumble(const RumblePulse& pulse) {
    if (!g_rumble) return false;
    RumblePulse clamped;
    // NaN reads as 0 (std::clamp would pass it through).
    auto unit = [](float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; };
    clamped.Low = unit(pulse.Low);
    clamped.High = unit(pulse.High);
    // Two seconds is the longest pulse: a request for 5 is cut to 2, and a negative or NaN length
    // becomes 0 and is refused below.
    clamped.Seconds = pulse.Seconds > 0.0f ? std::min(pulse.Seconds, 2.0f) : 0.0f;
    if (clamped.Seconds <= 0.0f || (clamped.Low <= 0.0f && clamped.High <= 0.0f)) return false;
    return g_rumble(clamped);
}

void Input::SetRumbleHandler(RumbleHandler handler) { g_rumble = std::move(handler); }

float Input::StickDeadZone() { return g_deadZone; }

void Input::SetStickDeadZone(float deadZone) {
    // Written as a negated range so that NaN fails too. The value 1 is excluded because
    // ApplyDeadZone divides by 1 minus the dead zone.
    if (!(deadZone >= 0.0f && deadZone < 1.0f))
        throw std::invalid_argument("Input::SetStickDeadZone: expected [0, 1), got " +
                                    std::to_string(deadZone));
    g_deadZone = deadZone;
}

// Restarts the frame count, so the source sees frame 0 at the next BeginFrame. Passing null goes
// back to the devices.
void Input::SetSource(InputSource* source) {
    g_source = source;
    g_sourceFrame = 0;
}

InputSource* Input::GetSource() { return g_source; }

// Drops the source and the rumble handler along with the state; whoever needs them has to set them
// again.
void Input::Reset() {
    g_device = DeviceState{};
    g_frame = FrameState{};
    g_source = nullptr;
    g_sourceFrame = 0;
    g_deadZone = 0.2f;
    g_rumble = nullptr;
}

void Input::DeviceTouch(std::int64_t fingerId, glm::vec2 positionPixels, bool down, bool up, bool cancelled) {
    // Skips fingers already lifted but not yet reported, so an id that is reused at once starts a
    // new touch instead of reviving the old one.
    auto it = std::find_if(g_device.fingers.begin(), g_device.fingers.end(),
                           [&](const DeviceFinger& f) { return f.id == fingerId && !f.lifted; });
    // An up for an unknown finger also gets an entry. It is marked as both landed and lifted and
    // so gives a full touch, Began and then Ended.
    if (down || it == g_device.fingers.end()) {
        if (!down && !up) return;  // motion of a finger we never saw go down
        DeviceFinger f;
        f.id = fingerId;
        f.position = positionPixels;
        f.wentDown = true;
        g_device.fingers.push_back(f);
        // Adding to the vector may move its contents, so the iterator is taken afresh.
        it = g_device.fingers.end() - 1;
    }
    // A finger just added already has this position, so landing does not count as a move.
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
    // Without this, each repeat the system sends for a held key would look like a new press.
    if (down && g_device.keysHeld[i]) return;  // key repeat
    g_device.keysHeld[i] = down;
    (down ? g_device.keysPressed : g_device.keysReleased)[i] = true;
}

// Limits each direction separately, so a full diagonal of (1, 1) stays as it is.
void Input::DeviceStick(glm::vec2 stick) {
    g_device.stick = glm::clamp(stick, glm::vec2(-1.0f), glm::vec2(1.0f));
}

void Input::DevicePadButton(GamepadButton button, bool down) {
    if (!ValidPadButton(button)) return;
    const auto i = static_cast<std::size_t>(button);
    // GamepadSet::Refresh sends every button after each controller event, changed or not. Only a
    // real change may set the pressed or released flag.
    if (down == g_device.padHeld[i]) return;
    g_device.padHeld[i] = down;
    (down ? g_device.padPressed : g_device.padReleased)[i] = true;
}

void Input::DevicePadTrigger(GamepadTrigger trigger, float value) {
    const auto i = static_cast<std::size_t>(trigger);
    // The comparison is false for NaN, which therefore becomes 0 like any negative value.
    if (i < g_device.triggers.size()) g_device.triggers[i] = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
}

void Input::DeviceGamepadCount(int count) { g_device.gamepads = std::max(count, 0); }

// Lets go of everything held, through the same functions as real events, so that the next device
// frame still reports the ups.
void Input::DeviceReleaseAll() {
    // A finger whose Began is still waiting reports that first and Cancelled one frame later.
    for (DeviceFinger& f : g_device.fingers) {
        f.lifted = true;
        f.cancelled = true;
    }
    for (int b = 0; b < kMouseButtonCount; ++b)
        if (g_device.mouseHeld[b]) DeviceMouseButton(b, false);
    // Starts at 1 because KeyIndex refuses key 0.
    for (int k = 1; k < kKeyCount; ++k)
        if (g_device.keysHeld[k]) DeviceKey(static_cast<KeyCode>(k), false);
    // The stick and triggers have no pressed or released flags, so zeroing them is enough.
    g_device.stick = glm::vec2(0.0f);
    for (int b = 0; b < kGamepadButtonCount; ++b)
        if (g_device.padHeld[b]) DevicePadButton(static_cast<GamepadButton>(b), false);
    g_device.triggers = {};
}

void Input::BeginFrame() {
    // The old frame is needed twice: for a source's down and up flags and for touch movement.
    const FrameState previous = g_frame;
    FrameState next;
    if (g_source) {
        // A source fills in only the snapshot. Down and up are derived by comparing with the
        // previous frame: a button held in frame 5 but not in 4 is down in 5.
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
        for (int b = 0; b < kGamepadButtonCount; ++b) {
            next.padDown[b] = next.snapshot.PadButtonsHeld[b] && !previous.snapshot.PadButtonsHeld[b];
            next.padUp[b] = !next.snapshot.PadButtonsHeld[b] && previous.snapshot.PadButtonsHeld[b];
        }
        for (float& t : next.snapshot.PadTriggers) t = std::clamp(t, 0.0f, 1.0f);
        next.snapshot.PadStick = glm::clamp(next.snapshot.PadStick, glm::vec2(-1.0f), glm::vec2(1.0f));
        next.mousePresent = true;
    } else {
        next.snapshot = SnapshotFromDevice();
        // Taken from the recorded events instead of a comparison, so a click that fits between two
        // frames gives both down and up in the same frame.
        next.mouseDown = g_device.mousePressed;
        next.mouseUp = g_device.mouseReleased;
        next.keyDown = g_device.keysPressed;
        next.keyUp = g_device.keysReleased;
        next.padDown = g_device.padPressed;
        next.padUp = g_device.padReleased;
        next.mousePresent = g_device.mouseSeen;
        // Each press, release and scroll belongs to one frame and would be reported again if it
        // stayed. The held states are left, as they last until the release.
        g_device.padPressed = {};
        g_device.padReleased = {};
        g_device.mousePressed = {};
        g_device.mouseReleased = {};
        g_device.keysPressed = {};
        g_device.keysReleased = {};
        g_device.scroll = glm::vec2(0.0f);
    }

    // Runs for either source of input, after a script's axes are filled in, since those take
    // precedence over the stick.
    AddStickToAxes(next.snapshot);

    // Movement since the previous frame, for whichever source.
    for (Touch& t : next.snapshot.touches) {
        // A movement the source has already supplied is kept, and a new touch has no earlier
        // position. Otherwise the finger is found by id: from x 100 to x 130 the delta is 30.
        if (t.phase == TouchPhase::Began || t.deltaPosition != glm::vec2(0.0f)) continue;
        for (const Touch& p : previous.snapshot.touches)
            if (p.fingerId == t.fingerId) t.deltaPosition = t.position - p.position;
    }
    g_frame = std::move(next);
    // Listeners may read this frame's input, so the frame is in place first.
    for (ApplicationEvent event : g_frame.snapshot.applicationEvents) Application::RaiseEvent(event);
}

// Rescales what lies beyond the dead zone so that output starts at 0 without a jump and still
// reaches 1. At 0.2, an input of 0.2 gives 0, -0.6 gives -(0.6 - 0.2) / 0.8 = -0.5 and 1 gives 1.
// The dead zone must be below 1.
float Input::ApplyDeadZone(float value, float deadZone) {
    float magnitude = std::fabs(value);
    if (magnitude <= deadZone) return 0.0f;
    float scaled = std::min((magnitude - deadZone) / (1.0f - deadZone), 1.0f);
    return std::copysign(scaled, value);
}

}  // namespace Engine
