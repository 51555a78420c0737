// Scripted input: whole frames of input played back one per frame.

#include "engine/runtime/ScriptedInput.h"

#include <stdexcept>
#include <string>

namespace Engine {

namespace {

void RequireFrame(const char* what, int frame) {
    if (frame < 0)
        throw std::invalid_argument(std::string("ScriptedInput::") + what + ": negative frame " +
                                    std::to_string(frame));
}

}  // namespace

// Replaces the whole snapshot, including gestures already written to that frame. The gesture
// methods go through Frame instead and add to what is there, so a frame set first can still be
// extended.
void ScriptedInput::SetFrame(int frame, const InputSnapshot& snapshot) {
    RequireFrame("SetFrame", frame);
    _frames[frame] = snapshot;
}

InputSnapshot& ScriptedInput::Frame(int frame) {
    RequireFrame("Frame", frame);
    auto it = _frames.find(frame);
    if (it != _frames.end()) return it->second;
    // A new frame keeps the mouse where the last scripted frame before it left it.
    InputSnapshot fresh;
    // `frame` itself is absent here, so this finds the first later frame and the entry before it
    // is the nearest earlier one. At begin() there is no earlier frame, and the mouse keeps its
    // default position.
    auto before = _frames.lower_bound(frame);
    if (before != _frames.begin()) fresh.mousePosition = std::prev(before)->second.mousePosition;
    return _frames.emplace(frame, fresh).first->second;
}

void ScriptedInput::AddTouch(int frame, std::int64_t fingerId, glm::vec2 position, TouchPhase phase) {
    Touch t;
    t.fingerId = fingerId;
    t.position = position;
    t.phase = phase;
    Frame(frame).touches.push_back(t);
}

// Touches `frames + 1` frames in all. From x 0 to x 100 in 4 frames, the finger begins at 0, moves
// to 25, 50 and 75, and ends at 100 on frame `start + 4`. With 1 frame there is no Moved step.
void ScriptedInput::Drag(int start, std::int64_t fingerId, glm::vec2 from, glm::vec2 to, int frames) {
    if (frames < 1)
        throw std::invalid_argument("ScriptedInput::Drag: at least 1 frame, got " + std::to_string(frames));
    AddTouch(start, fingerId, from, TouchPhase::Began);
    for (int i = 1; i < frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        AddTouch(start + i, fingerId, from + (to - from) * t, TouchPhase::Moved);
    }
    AddTouch(start + frames, fingerId, to, TouchPhase::Ended);
}

// Follows the same timing as Drag: a hold of 3 from frame 10 begins on 10, is stationary on 11 and
// 12, and ends on 13.
void ScriptedInput::Hold(int start, std::int64_t fingerId, glm::vec2 at, int frames) {
    if (frames < 1)
        throw std::invalid_argument("ScriptedInput::Hold: at least 1 frame, got " + std::to_string(frames));
    AddTouch(start, fingerId, at, TouchPhase::Began);
    for (int i = 1; i < frames; ++i) AddTouch(start + i, fingerId, at, TouchPhase::Stationary);
    AddTouch(start + frames, fingerId, at, TouchPhase::Ended);
}

void ScriptedInput::MouseHold(int start, int end, glm::vec2 position) {
    // `end` is exclusive for the button; an empty range writes nothing.
    for (int f = start; f < end; ++f) {
        InputSnapshot& s = Frame(f);
        s.mousePosition = position;
        s.mouseHeld[0] = true;
    }
    // The mouse stays where it was released.
    if (end > start) Frame(end).mousePosition = position;
}

void ScriptedInput::Axes(int start, int end, float horizontal, float vertical) {
    for (int f = start; f < end; ++f) {
        InputSnapshot& s = Frame(f);
        s.horizontal = horizontal;
        s.vertical = vertical;
    }
}

void ScriptedInput::Key(int start, int end, KeyCode key) {
    int index = static_cast<int>(key);
    // Index 0 is KeyCode's None, so it is refused here, while 0 is a valid index for pad buttons
    // and triggers.
    if (index <= 0 || index >= kKeyCount) throw std::invalid_argument("ScriptedInput::Key: not a key");
    // Nothing is written at `end`: the key counts as released there because a fresh or missing
    // frame has no keys held.
    for (int f = start; f < end; ++f) Frame(f).keysHeld[static_cast<std::size_t>(index)] = true;
}

void ScriptedInput::PadButton(int start, int end, GamepadButton button) {
    const int index = static_cast<int>(button);
    if (index < 0 || index >= kGamepadButtonCount)
        throw std::invalid_argument("ScriptedInput::PadButton: not a button");
    for (int f = start; f < end; ++f) Frame(f).PadButtonsHeld[static_cast<std::size_t>(index)] = true;
}

void ScriptedInput::PadTrigger(int start, int end, GamepadTrigger trigger, float value) {
    const int index = static_cast<int>(trigger);
    if (index < 0 || index >= kGamepadTriggerCount)
        throw std::invalid_argument("ScriptedInput::PadTrigger: not a trigger");
    for (int f = start; f < end; ++f) Frame(f).PadTriggers[static_cast<std::size_t>(index)] = value;
}

void ScriptedInput::Stick(int start, int end, glm::vec2 stick) {
    for (int f = start; f < end; ++f) Frame(f).PadStick = stick;
}

void ScriptedInput::AddApplicationEvent(int frame, ApplicationEvent event) {
    Frame(frame).applicationEvents.push_back(event);
}

// `frame` itself is kept; only earlier frames go.
void ScriptedInput::DropBefore(int frame) { _frames.erase(_frames.begin(), _frames.lower_bound(frame)); }

// One past the last scripted frame, so a script whose last entry is frame 13 has length 14, gaps
// included.
int ScriptedInput::Length() const { return _frames.empty() ? 0 : _frames.rbegin()->first + 1; }

// Frames should be asked for in ascending order, because a gap takes its mouse position from the
// last scripted frame played.
void ScriptedInput::Next(int frame, InputSnapshot& out) {
    auto it = _frames.find(frame);
    if (it != _frames.end()) {
        out = it->second;
        _lastMouse = out.mousePosition;
        return;
    }
    // A frame without an entry gives default input, which is what ends held keys, axes and sticks.
    // Only the mouse position carries over, so the pointer does not jump between gestures.
    out = InputSnapshot{};
    out.mousePosition = _lastMouse;
}

}  // namespace Engine
