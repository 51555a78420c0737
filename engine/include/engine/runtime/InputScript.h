#pragma once
// Input scripts: a run's touches, keys and axes written down as text, one gesture per line, and
// played back by a ScriptedInput (`--input-script FILE` on the command line). For reproducible
// runs, bug reports and the autoplay bot.
//
//   # A comment runs from '#' to the end of the line; blank lines are skipped.
//   # FRAME counts from 0, the run's first frame; positions are pixels from the bottom-left.
//   0    tap   640 360                    a finger down on FRAME, up on the next frame
//   30   hold  200 150 45                 a finger held still for 45 frames, then lifted
//   90   drag  200 150 400 150 20         a finger moved in a straight line over 20 frames
//   120  key   Space 2                    a key held for 2 frames
//   130  axes  1 0 60                     "Horizontal" 1, "Vertical" 0 for 60 frames
//   200  mouse 640 360 10                 the left mouse button held at 640,360 for 10 frames
//   300  app   EnteredBackground          the platform reports a focus or background change
//   320  pad   A 2                        a gamepad button (or trigger, fully pulled) for 2 frames
//   330  stick 1 0 30                     the gamepad's left stick at 1,0 for 30 frames
//
// Every touch gesture is a finger of its own (ids 1, 2, ... in the order of the lines), so
// gestures that overlap in time are several fingers down at once. Key names are KeyCode's: A..Z,
// 0..9, LeftArrow, RightArrow, UpArrow, DownArrow, Space, Return, Escape, Backspace, Tab,
// LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, F1..F12. Axes lie in
// [-1, 1]; counts of frames are at least 1, and no gesture reaches past kInputScriptMaxFrame
// (the frames of all lines together, of every kind, stay within kInputScriptMaxScriptedFrames).
// Pad names are GamepadButton's (A, B, X, Y, Back, Guide, Start, LeftStick, RightStick,
// LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight) and the triggers,
// LeftTrigger and RightTrigger; the stick's X and Y lie in [-1, 1], before the dead zone.
// Application events are ApplicationEvent's names: FocusLost, FocusGained, Minimized, Restored,
// EnteredBackground, EnteredForeground.
//
// A line that does not read throws InputScriptError naming the file, the line and the fault
// ("run.txt:4: drag: expected X1 Y1 X2 Y2 FRAMES, got 3 values").

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/runtime/Input.h"
#include "engine/runtime/ScriptedInput.h"

namespace Engine {

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A script is held in memory frame by frame and finger by finger, so a typo of a few more
// digits, or a file of long holds, must not take all of it. The last frame a gesture may reach
// (an hour at 60 frames a second):
constexpr int kInputScriptMaxFrame = 216'000;
// ... and the frames of all lines together, whatever they hold (a touch of 100 frames counts 101:
// it lifts on the frame after; an application event counts 1), so that a script's memory and
// its load time stay in proportion to this budget, never to its lines times their lengths.
constexpr long long kInputScriptMaxScriptedFrames = 1'000'000;

// Reads a script from text; `fileName` is the name its errors start with.
ScriptedInput ParseInputScript(std::string_view text, std::string_view fileName);
// Reads a script file (a regular file of 8 MB at most). Throws InputScriptError naming the file
// when it cannot be read.
ScriptedInput LoadInputScript(const std::filesystem::path& path);

// A key by its KeyCode name ("Space", "A", "0", "F5"), or nothing.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace Engine
