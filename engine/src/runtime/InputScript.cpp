// Input scripts: one gesture per line, read into a ScriptedInput.

#include "engine/runtime/InputScript.h"

#include "engine/base/FileRead.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Engine {

namespace {

// KeyCode's enumerators by name, in the enumeration's order (None excluded).
constexpr std::array<std::string_view, kKeyCount - 1> kKeyNames = {
    "A",       "B",         "C",          "D",         "E",          "F",           "G",
    "H",       "I",         "J",          "K",         "L",          "M",           "N",
    "O",       "P",         "Q",          "R",         "S",          "T",           "U",
    "V",       "W",         "X",          "Y",         "Z",          "0",           "1",
    "2",       "3",         "4",          "5",         "6",          "7",           "8",
    "9",       "LeftArrow", "RightArrow", "UpArrow",   "DownArrow",  "Space",       "Return",
    "Escape",  "Backspace", "Tab",        "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt",  "F1",         "F2",        "F3",         "F4",          "F5",
    "F6",      "F7",        "F8",         "F9",        "F10",        "F11",         "F12",
};

// Splits at blanks and tabs; runs of them count as one gap. A carriage return is a blank too, so
// files with Windows line ends read the same. The words are views into the line.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave start at the end of the line, and no empty word is added for them.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// One line being read: its words and where it came from, for the messages.
class LineReader {
public:
    LineReader(std::string_view fileName, int lineNumber, std::vector<std::string_view> words)
        : _file(fileName), _line(lineNumber), _words(std::move(words)) {}

    // Throws with the file and line in front, as in "file:12: ...". Marked noreturn, so the checks
    // that call it need no code for the failed case.
    [[noreturn]] void Fail(const std::string& what) const {
        throw InputScriptError(std::string(_file) + ":" + std::to_string(_line) + ": " + what);
    }

    std::size_t WordCount() const { return _words.size(); }
    // Needs at least two words; ReadLine checks WordCount before it asks.
    std::string_view Command() const { return _words[1]; }

    // The command takes exactly these values after it (named in `usage` for the message).
    void ExpectValues(std::size_t count, std::string_view usage) const {
        // The frame and the command are not values: "10 tap 5" has three words and reports 1
        // value. The subtraction is unsigned, so it relies on the same two words.
        const std::size_t got = _words.size() - 2;
        if (got != count)
            Fail(std::string(Command()) + ": expected " + std::string(usage) + ", got " +
                 std::to_string(got) + (got == 1 ? " value" : " values"));
    }

    int Frame() const { return Integer(0, "the frame", 0); }

    // Word `index` (0 = the frame) as a whole number of at least `min`.
    int Integer(std::size_t index, std::string_view what, int min) const {
        // This index counts from the start of the line, while Number, Axis, Frames and Value count
        // from the first word after the command.
        std::string_view text = _words[index];
        long long value = 0;
        // Read as long long, so that numbers beyond int still reach the range checks below with a
        // fitting message. After those checks the cast to int loses nothing.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            Fail(std::string(what) + ": expected a whole number, got \"" + std::string(text) + "\"");
        if (value < min)
            Fail(std::string(what) + ": must be at least " + std::to_string(min) + ", got " +
                 std::string(text));
        if (value > kInputScriptMaxFrame)
            Fail(std::string(what) + ": " + std::string(text) +
                 " is past the last frame a script may reach (" + std::to_string(kInputScriptMaxFrame) + ")");
        return static_cast<int>(value);
    }

    // Word `index` of the values after the command as a finite number.
    float Number(std::size_t index, std::string_view what) const {
        std::string_view text = _words[index + 2];
        float value = 0.0f;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars also accepts "inf" and "nan", which would pass the other two tests; isfinite
        // turns them away.
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            Fail(std::string(what) + ": expected a number, got \"" + std::string(text) + "\"");
        return value;
    }

    // Takes two neighbouring values. The braces evaluate from left to right, so a bad X is
    // reported before a bad Y.
    glm::vec2 Position(std::size_t index) const {
        return {Number(index, std::string(Command()) + " X"),
                Number(index + 1, std::string(Command()) + " Y")};
    }

    // A count of frames starting at `frame` that must end within the script's reach.
    int Frames(std::size_t index, int frame) const {
        // The 2 skips the frame and the command: in "10 hold 5 6 30", Frames(2, 10) reads word 4,
        // the 30, and checks that 40 is still within reach.
        const int frames = Integer(index + 2, std::string(Command()) + " FRAMES", 1);
        if (static_cast<long long>(frame) + frames > kInputScriptMaxFrame)
            Fail(std::string(Command()) + ": frames " + std::to_string(frame) + " to " +
                 std::to_string(static_cast<long long>(frame) + frames) +
                 " reach past the last frame a script may reach (" + std::to_string(kInputScriptMaxFrame) +
                 ")");
        return frames;
    }

    // Values outside the range are refused and not clamped, so a typing mistake shows up when the
    // script is loaded.
    float Axis(std::size_t index, std::string_view name) const {
        const float value = Number(index, name);
        if (value < -1.0f || value > 1.0f)
            Fail(std::string(name) + ": must lie in [-1, 1], got " + std::string(_words[index + 2]));
        return value;
    }

    std::string_view Value(std::size_t index) const { return _words[index + 2]; }

private:
    // File name and words are views, so a reader must not outlive the script text and the name it
    // was given.
    std::string_view _file;
    int _line;
    std::vector<std::string_view> _words;
};

// What the lines read so far have given out. Every line's frames are counted before any is
// written: 1,900 lines of hour-long key holds took 43 s to load when only touches counted.
struct Tally {
    // Each touch line gets a number of its own, so touches that overlap in time stay separate
    // fingers.
    std::int64_t nextFinger = 1;
    long long scriptedFrames = 0;

    void Count(const LineReader& line, long long frames) {
        // Adds up line by line, overlaps included: two holds over the same 100 frames count twice.
        // The sum bounds the work of filling in frames, not the length of the run.
        scriptedFrames += frames;
        if (scriptedFrames > kInputScriptMaxScriptedFrames)
            line.Fail(std::string(line.Command()) + ": the script's lines would fill more than " +
                      std::to_string(kInputScriptMaxScriptedFrames) + " frames of input");
    }
    // Counts before it gives out the number, so a line over the limit throws before its touch is
    // written.
    std::int64_t Finger(const LineReader& line, int frames) {
        Count(line, static_cast<long long>(frames) + 1);  // lifted on the frame after the last
        return nextFinger++;
    }
};

// Reads one line and adds its gesture to the script. Each branch follows the same order: number of
// values, the values themselves, the tally, and last the write, so a line that fails adds nothing.
void ReadLine(const LineReader& line, ScriptedInput& script, Tally& tally) {
    const int frame = line.Frame();
    if (line.WordCount() < 2)
        line.Fail(
            "expected a command after the frame (tap, hold, drag, key, axes, mouse, pad, stick or app)");
    const std::string_view command = line.Command();
    if (command == "tap") {
        line.ExpectValues(2, "X Y");
        const glm::vec2 at = line.Position(0);
        // A tap has no FRAMES value and so does not go through Frames; its lift on the next frame
        // is checked here.
        if (frame + 1 > kInputScriptMaxFrame)
            line.Fail("tap: lifts on frame " + std::to_string(frame + 1) +
                      ", past the last frame a script may reach (" + std::to_string(kInputScriptMaxFrame) +
                      ")");
        // A tap is a hold of one frame. It counts 2 frames in the tally, one down and one for the
        // lift.
        script.Hold(frame, tally.Finger(line, 1), at, 1);
    } else if (command == "hold") {
        line.ExpectValues(3, "X Y FRAMES");
        const glm::vec2 at = line.Position(0);
        const int frames = line.Frames(2, frame);
        script.Hold(frame, tally.Finger(line, frames), at, frames);
    } else if (command == "drag") {
        line.ExpectValues(5, "X1 Y1 X2 Y2 FRAMES");
        const glm::vec2 from = line.Position(0);
        const glm::vec2 to = line.Position(2);
        const int frames = line.Frames(4, frame);
        script.Drag(frame, tally.Finger(line, frames), from, to, frames);
    } else if (command == "key") {
        line.ExpectValues(2, "NAME FRAMES");
        const std::optional<KeyCode> key = KeyCodeFromName(line.Value(0));
        if (!key)
            line.Fail("key: unknown key \"" + std::string(line.Value(0)) +
                      "\" (names as A, 0, Space, LeftArrow, F1)");
        const int frames = line.Frames(1, frame);
        tally.Count(line, frames);
        // Keys, axes, mouse, pads and sticks are passed a start and an end frame, where Hold and
        // Drag take a length: "10 key Space 5" passes 10 and 15.
        script.Key(frame, frame + frames, *key);
    } else if (command == "axes") {
        line.ExpectValues(3, "HORIZONTAL VERTICAL FRAMES");
        const float horizontal = line.Axis(0, "axes HORIZONTAL");
        const float vertical = line.Axis(1, "axes VERTICAL");
        const int frames = line.Frames(2, frame);
        tally.Count(line, frames);
        script.Axes(frame, frame + frames, horizontal, vertical);
    } else if (command == "mouse") {
        line.ExpectValues(3, "X Y FRAMES");
        const glm::vec2 at = line.Position(0);
        const int frames = line.Frames(2, frame);
        tally.Count(line, static_cast<long long>(frames) + 1);  // it rests where it was let go
        script.MouseHold(frame, frame + frames, at);
    } else if (command == "pad") {
        line.ExpectValues(2, "NAME FRAMES");
        const std::string_view name = line.Value(0);
        const std::optional<GamepadButton> button = GamepadButtonFromName(name);
        const std::optional<GamepadTrigger> trigger = GamepadTriggerFromName(name);
        // Buttons and triggers share one command, so a name is wrong only when neither lookup
        // knows it.
        if (!button && !trigger)
            line.Fail("pad: unknown button \"" + std::string(name) +
                      "\" (names as A, B, X, Y, Start, LeftShoulder, DPadUp, LeftTrigger)");
        const int frames = line.Frames(1, frame);
        tally.Count(line, frames);
        if (button) script.PadButton(frame, frame + frames, *button);
        // The script has no way to write a partial pull; a named trigger goes to its full 1.0.
        if (trigger) script.PadTrigger(frame, frame + frames, *trigger, 1.0f);
    } else if (command == "stick") {
        line.ExpectValues(3, "X Y FRAMES");
        const float x = line.Axis(0, "stick X");
        const float y = line.Axis(1, "stick Y");
        const int frames = line.Frames(2, frame);
        tally.Count(line, frames);
        script.Stick(frame, frame + frames, {x, y});
    } else if (command == "app") {
        line.ExpectValues(1, "EVENT");
        const std::optional<ApplicationEvent> event = ApplicationEventFromName(line.Value(0));
        if (!event)
            line.Fail("app: unknown event \"" + std::string(line.Value(0)) +
                      "\" (FocusLost, FocusGained, Minimized, Restored, EnteredBackground or "
                      "EnteredForeground)");
        // An event has no length but still counts as one frame, so that lines of this kind are
        // limited too.
        tally.Count(line, 1);
        script.AddApplicationEvent(frame, *event);
    } else {
        line.Fail("unknown command \"" + std::string(command) +
                  "\" (tap, hold, drag, key, axes, mouse, pad, stick or app)");
    }
}

}  // namespace

// Exact match, case included; nullopt for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // The table leaves out None, so every index is one below its enumerator: "A" at index 0 is
    // KeyCode 1, and "0" at index 26 is 27. The names must keep the enumeration's order, or keys
    // would be mixed up without an error.
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<KeyCode>(i + 1);
    return std::nullopt;
}

// Reads the text line by line and throws InputScriptError at the first bad line, so no partial
// script is returned. The file name is used only in messages.
ScriptedInput ParseInputScript(std::string_view text, std::string_view fileName) {
    ScriptedInput script;
    Tally tally;
    int lineNumber = 0;
    std::size_t start = 0;
    // The comparison includes the end, so a last line without a newline is read too. After a final
    // newline one empty line remains, which is skipped. Once the end is reached, start becomes
    // size plus one and the loop stops.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the one in an editor.
        ++lineNumber;
        start = end + 1;
        // A hash starts a comment anywhere in the line, so one may follow a gesture: "10 tap 5 6 #
        // open the menu".
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        const LineReader reader(fileName, lineNumber, std::move(words));
        // The tally is shared by all lines, because finger numbers and the frame limit apply to
        // the whole script.
        ReadLine(reader, script, tally);
    }
    return script;
}

// A file that cannot be read is reported as InputScriptError, so callers handle one type for both
// reading and parsing.
ScriptedInput LoadInputScript(const std::filesystem::path& path) {
    std::string text;
    try {
        // The size limit goes along with the read, before any parsing starts.
        text = Files::ReadAll(path, Files::kMaxScriptBytes, "input script");
    } catch (const Files::FileReadError& error) {
        throw InputScriptError(error.what());
    }
    // The text dies with this function. That is fine because ReadLine passes the script only
    // numbers, positions and enumerators, no views; a new command must keep to this.
    return ParseInputScript(text, path.string());
}

}  // namespace Engine
