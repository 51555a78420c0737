#pragma once
// A scripted input source: frames of touches, mouse and axes played back one per frame, for
// tests and the autoplay bot. Frames not scripted hold no input (no touches, buttons up, axes 0,
// the mouse where it last was).
//
//   Engine::ScriptedInput script;
//   script.Drag(0, /*finger*/ 1, {100, 300}, {180, 300}, 10);   // frames 0..10: began, moved.., ended
//   script.Axes(20, 30, 1.0f, 0.0f);                            // frames 20..29: "Horizontal" 1
//   Engine::Input::SetSource(&script);

#include <map>

#include <engine/runtime/Input.h>

namespace Engine {

class ScriptedInput : public InputSource {
public:
    // The frame as given; replaces what was scripted for it.
    void SetFrame(int frame, const InputSnapshot& snapshot);
    // The snapshot scripted for a frame (created empty if needed), to add to it.
    InputSnapshot& Frame(int frame);

    // A touch at one frame with an explicit phase.
    void AddTouch(int frame, std::int64_t fingerId, glm::vec2 position, TouchPhase phase);
    // A finger that goes down at `from` on frame `start`, moves in a straight line and lifts at
    // `to` on frame start + frames (frames >= 1): Began, Moved..., Ended.
    void Drag(int start, std::int64_t fingerId, glm::vec2 from, glm::vec2 to, int frames);
    // A finger held still for `frames` frames after going down: Began, Stationary..., Ended.
    void Hold(int start, std::int64_t fingerId, glm::vec2 at, int frames);
    // The mouse at `position` with the left button held on frames [start, end).
    void MouseHold(int start, int end, glm::vec2 position);
    // Raw axes on frames [start, end).
    void Axes(int start, int end, float horizontal, float vertical);
    // A key held on frames [start, end).
    void Key(int start, int end, KeyCode key);
    // A gamepad button held, a trigger pulled to `value` in [0, 1], or the left stick at (x, y)
    // (before the dead zone) on frames [start, end).
    void PadButton(int start, int end, GamepadButton button);
    void PadTrigger(int start, int end, GamepadTrigger trigger, float value);
    void Stick(int start, int end, glm::vec2 stick);
    // A focus or background change reported at the start of `frame` (after others of that frame).
    void AddApplicationEvent(int frame, ApplicationEvent event);

    // Forgets the frames before `frame`: a source scripted as it plays (one frame ahead) stays
    // small however long the run.
    void DropBefore(int frame);

    // The last scripted frame + 1 (0 when empty).
    int Length() const;

    void Next(int frame, InputSnapshot& out) override;

private:
    std::map<int, InputSnapshot> _frames;
    glm::vec2 _lastMouse{0.0f};
};

}  // namespace Engine
