// Input scripts: what each command plays on which frames, and errors that name the file, the
// line and the fault.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/runtime/InputScript.h"

using namespace Engine;

namespace {

// Checks text scripts of timed input from both ends: valid lines are parsed and played into
// snapshots that are compared with the expected touches, keys, axes and buttons, while faulty
// lines or files must raise an InputScriptError whose text is compared with a table. Playback goes
// through one helper that hands the script a new snapshot for each query, so nothing left from an
// earlier frame can satisfy a check. The tests ask for frames repeatedly and out of order, so what
// a frame plays has to depend on its number alone. Name lookups are tested directly.
InputSnapshot At(ScriptedInput& script, int frame) {
    InputSnapshot out;
    script.Next(frame, out);
    return out;
}

TEST(InputScriptTest, EachCommandPlaysOnItsFrames) {
    // The text mixes in a trailing comment, a tab, a CR LF ending and lines out of frame order
    // (the hold at 2 stands before the drag at 1), all of which the parser has to accept.
    ScriptedInput script = ParseInputScript(
        "# a comment line, then a blank one\n"
        "\n"
        "0 tap 640 360      # a finger down and up\n"
        "2\thold 10.5 20 2\r\n"
        "1 drag 0 0 100 50 2\n"
        "3 key Space 2\n"
        "3 key 7 1\n"
        "6 axes -1 0.5 2\n"
        "9 mouse 30 40 2\n"
        "5 app Minimized\n"
        "5 app FocusLost\n",
        "run.txt");
    // The mouse line decides the length: held on frames 9 and 10, let go on 9 + 2 = 11, and that
    // release frame counts, so frames 0 to 11 make 12.
    EXPECT_EQ(script.Length(), 12);

    struct Touches {
        int frame;
        std::vector<std::tuple<std::int64_t, TouchPhase, glm::vec2>> touches;
    };
    // A touch of FRAMES n begins on its own frame and ends n frames later. The drag from frame 1
    // over 2 frames is halfway on frame 2, hence (50, 25), and ends on frame 3 at (100, 50).
    // Finger ids follow the lines, not the start frames, so the drag is finger 3 although it
    // begins before finger 2.
    const Touches touches[] = {
        {0, {{1, TouchPhase::Began, {640, 360}}}},
        {1, {{1, TouchPhase::Ended, {640, 360}}, {3, TouchPhase::Began, {0, 0}}}},
        {2, {{2, TouchPhase::Began, {10.5f, 20}}, {3, TouchPhase::Moved, {50, 25}}}},
        {3, {{2, TouchPhase::Stationary, {10.5f, 20}}, {3, TouchPhase::Ended, {100, 50}}}},
        {4, {{2, TouchPhase::Ended, {10.5f, 20}}}},
        {5, {}},
    };
    for (const Touches& expected : touches) {
        InputSnapshot frame = At(script, expected.frame);
        // Has to stop the test on a mismatch, because the loop below indexes the played touches by
        // the expected count.
        ASSERT_EQ(frame.touches.size(), expected.touches.size()) << "frame " << expected.frame;
        // Fingers in the order the lines gave them: tap 1, hold 2, drag 3.
        std::sort(frame.touches.begin(), frame.touches.end(),
                  [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
        for (std::size_t i = 0; i < expected.touches.size(); ++i) {
            const auto& [finger, phase, position] = expected.touches[i];
            EXPECT_EQ(frame.touches[i].fingerId, finger) << "frame " << expected.frame;
            EXPECT_EQ(frame.touches[i].phase, phase) << "frame " << expected.frame;
            EXPECT_EQ(frame.touches[i].position, position) << "frame " << expected.frame;
        }
    }

    // Held keys are indexed by KeyCode value. The script's key 7 means the digit key Alpha7, not
    // the key with code 7.
    const auto space = static_cast<std::size_t>(KeyCode::Space);
    const auto seven = static_cast<std::size_t>(KeyCode::Alpha7);
    EXPECT_TRUE(At(script, 3).keysHeld[space]);
    EXPECT_TRUE(At(script, 3).keysHeld[seven]);
    EXPECT_TRUE(At(script, 4).keysHeld[space]);
    EXPECT_FALSE(At(script, 4).keysHeld[seven]);
    EXPECT_FALSE(At(script, 5).keysHeld[space]);

    // An axes line of 2 frames from 6 covers 6 and 7; on frame 8 the axis is back at zero without
    // a line saying so.
    EXPECT_EQ(At(script, 6).horizontal, -1.0f);
    EXPECT_EQ(At(script, 7).vertical, 0.5f);
    EXPECT_EQ(At(script, 8).horizontal, 0.0f);

    EXPECT_TRUE(At(script, 10).mouseHeld[0]);
    EXPECT_EQ(At(script, 10).mousePosition, glm::vec2(30, 40));
    EXPECT_FALSE(At(script, 11).mouseHeld[0]);

    // Application events on their frame only, in the order of the lines.
    EXPECT_EQ(At(script, 5).applicationEvents,
              (std::vector<ApplicationEvent>{ApplicationEvent::Minimized, ApplicationEvent::FocusLost}));
    EXPECT_TRUE(At(script, 6).applicationEvents.empty());
}

TEST(InputScriptTest, ABadLineIsAnErrorNamingTheFileTheLineAndTheFault) {
    // The message is only a part of the expected error, so rows may leave out the file and line
    // prefix where another row already pins it.
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"0 tap 1 2\nfive tap 1 2\n", "run.txt:2: the frame: expected a whole number, got \"five\""},
        {"-1 tap 1 2", "run.txt:1: the frame: must be at least 0"},
        {"3", "run.txt:1: expected a command after the frame"},
        {"\n\n3 swipe 1 2", "run.txt:3: unknown command \"swipe\""},
        {"0 tap 1", "run.txt:1: tap: expected X Y, got 1 value"},
        {"0 tap 1 2 3", "run.txt:1: tap: expected X Y, got 3 values"},
        {"0 tap 1 y", "run.txt:1: tap Y: expected a number, got \"y\""},
        {"0 tap nan 2", "tap X: expected a number, got \"nan\""},
        {"0 drag 0 0 1 1 0", "run.txt:1: drag FRAMES: must be at least 1, got 0"},
        {"0 hold 0 0 2.5", "hold FRAMES: expected a whole number, got \"2.5\""},
        {"0 key Spacebar 1", "run.txt:1: key: unknown key \"Spacebar\""},
        {"0 key None 1", "unknown key \"None\""},
        {"0 axes 1.5 0 1", "run.txt:1: axes HORIZONTAL: must lie in [-1, 1], got 1.5"},
        {"0 axes 0 -2 1", "axes VERTICAL: must lie in [-1, 1]"},
        {"0 mouse 1 2", "mouse: expected X Y FRAMES, got 2 values"},
        {"0 app Paused", "run.txt:1: app: unknown event \"Paused\""},
        {"0 app", "run.txt:1: app: expected EVENT, got 0 values"},
        {"0 pad Z 1", "run.txt:1: pad: unknown button \"Z\""},
        {"0 pad A", "run.txt:1: pad: expected NAME FRAMES, got 1 value"},
        {"0 pad A 0", "pad FRAMES: must be at least 1, got 0"},
        {"0 stick 1.2 0 5", "run.txt:1: stick X: must lie in [-1, 1], got 1.2"},
        {"0 stick 0 nan 5", "stick Y: expected a number, got \"nan\""},
        {"0 stick 0 0", "stick: expected X Y FRAMES, got 2 values"},
        {"215999 key A 5", "run.txt:1: key: frames 215999 to 216004 reach past the last frame"},
        {"216000 tap 1 1", "run.txt:1: tap: lifts on frame 216001, past the last frame"},
        {"0 hold 1 1 200000\n0 hold 2 2 200000\n0 hold 3 3 200000\n0 hold 4 4 200000\n0 hold 5 5 200000\n",
         "run.txt:5: hold: the script's lines would fill more than 1000000 frames of input"},
        // Every kind of line counts: five hour-long key holds are more than a script may hold.
        {"0 key A 200000\n0 key B 200000\n0 axes 1 0 200000\n0 pad A 200000\n0 stick 1 0 200000\n0 mouse 1 1 "
         "5\n",
         "run.txt:6: mouse: the script's lines would fill more than 1000000 frames of input"},
        {"0 key A 99999999999", "key FRAMES: 99999999999 is past the last frame"},
        {"12345678901 tap 1 2", "the frame: 12345678901 is past the last frame"},
    };
    for (const Case& c : cases) {
        // Caught by hand because the text of the error matters, not just its type. ADD_FAILURE
        // records a wrongly accepted row and lets the remaining rows run.
        try {
            ParseInputScript(c.text, "run.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << error.what() << "\n  should contain: " << c.message;
        }
    }
}

TEST(InputScriptTest, AFileIsReadWithItsNameInTheErrors) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brindlefort-input-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the script is loaded.
    std::ofstream(dir / "good.txt") << "0 tap 5 6\n";
    std::ofstream(dir / "bad.txt") << "0 tap 5 6\n0 tip 5 6\n";
    EXPECT_EQ(LoadInputScript(dir / "good.txt").Length(), 2);
    // Only paths and messages are stored here; the FIFO and the oversized file are made after the
    // table but before the loop that loads them.
    const struct {
        std::filesystem::path file;
        std::string message;
    } cases[] = {
        {dir / "bad.txt", (dir / "bad.txt").string() + ":2: unknown command \"tip\""},
        {dir / "missing.txt", (dir / "missing.txt").string() + ": the input script cannot be opened"},
        {dir, dir.string() + ": the input script is not a regular file (a folder)"},
        // /dev/zero never ends (it ran out of memory naming nothing); a FIFO would block.
        {"/dev/zero", "/dev/zero: the input script is not a regular file (a device)"},
        {dir / "fifo", (dir / "fifo").string() + ": the input script is not a regular file (a FIFO)"},
        {dir / "huge.txt", (dir / "huge.txt").string() + ": the input script is 8388609 bytes, more than"},
    };
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The comma expression first creates an empty file, since resize_file needs an existing one.
    // The size is 8 * 1048576 + 1 = 8388609 bytes, the number the expected message quotes.
    std::filesystem::resize_file((std::ofstream(dir / "huge.txt"), dir / "huge.txt"), (8u << 20) + 1);
    for (const auto& c : cases) {
        try {
            LoadInputScript(c.file);
            ADD_FAILURE() << "read: " << c.file;
        } catch (const InputScriptError& error) {
            // rfind from position 0 matches only at the start, so the error has to open with the
            // full path.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(InputScriptTest, KeyNamesAreKeyCodes) {
    const std::pair<const char*, KeyCode> names[] = {
        {"A", KeyCode::A},
        {"Z", KeyCode::Z},
        {"0", KeyCode::Alpha0},
        {"9", KeyCode::Alpha9},
        {"LeftArrow", KeyCode::LeftArrow},
        {"Space", KeyCode::Space},
        {"RightAlt", KeyCode::RightAlt},
        {"F1", KeyCode::F1},
        {"F12", KeyCode::F12},
    };
    for (const auto& [name, key] : names) EXPECT_EQ(KeyCodeFromName(name), key) << name;
    // Names are case-sensitive, and enumerator-like words such as None and Count are refused as
    // keys.
    for (const char* name : {"", "a", "space", "None", "Count", "F13"})
        EXPECT_FALSE(KeyCodeFromName(name)) << name;
}

TEST(InputScriptTest, PadButtonsTriggersAndTheStickPlayOnTheirFrames) {
    ScriptedInput script = ParseInputScript(
        "2 pad A 2\n"
        "3 pad LeftShoulder 1\n"
        "4 pad RightTrigger 1\n"
        "6 stick 0.5 -1 2\n",
        "pad.txt");
    // The stick is held on frames 6 and 7, so the length is 6 + 2 = 8. Unlike the mouse line's
    // release, the return to centre on frame 8 is not counted, yet frame 8 can still be asked for
    // below.
    EXPECT_EQ(script.Length(), 8);
    auto button = [&](int frame, GamepadButton b) {
        return At(script, frame).PadButtonsHeld[static_cast<std::size_t>(b)];
    };
    EXPECT_FALSE(button(1, GamepadButton::A));
    EXPECT_TRUE(button(2, GamepadButton::A));
    EXPECT_TRUE(button(3, GamepadButton::A));
    EXPECT_TRUE(button(3, GamepadButton::LeftShoulder));
    EXPECT_FALSE(button(4, GamepadButton::A));
    // The pad command also takes trigger names; a named trigger is pulled fully to 1 and falls
    // back to 0 when its frames are over.
    EXPECT_FLOAT_EQ(At(script, 4).PadTriggers[static_cast<std::size_t>(GamepadTrigger::Right)], 1.0f);
    EXPECT_FLOAT_EQ(At(script, 5).PadTriggers[static_cast<std::size_t>(GamepadTrigger::Right)], 0.0f);
    EXPECT_EQ(At(script, 6).PadStick, glm::vec2(0.5f, -1.0f));
    EXPECT_EQ(At(script, 7).PadStick, glm::vec2(0.5f, -1.0f));
    EXPECT_EQ(At(script, 8).PadStick, glm::vec2(0.0f));
}

TEST(InputScriptTest, PadNamesAreGamepadButtonsAndTriggers) {
    // Going through the enum by number covers a newly added button as soon as kGamepadButtonCount
    // includes it, and fails if its name does not lead back to it.
    for (int b = 0; b < kGamepadButtonCount; ++b) {
        const auto button = static_cast<GamepadButton>(b);
        EXPECT_EQ(GamepadButtonFromName(GamepadButtonName(button)), button) << GamepadButtonName(button);
    }
    EXPECT_EQ(GamepadTriggerFromName("LeftTrigger"), GamepadTrigger::Left);
    EXPECT_EQ(GamepadTriggerFromName("RightTrigger"), GamepadTrigger::Right);
    // LeftTrigger2 and Trigger catch a lookup that would accept a mere prefix or a part of a name.
    for (const char* name : {"", "a", "Count", "LeftTrigger2", "Trigger"}) {
        EXPECT_FALSE(GamepadButtonFromName(name)) << name;
        EXPECT_FALSE(GamepadTriggerFromName(name)) << name;
    }
}

}  // namespace
