// Input: touch phases from device events, mouse and key edges, the raw axes from keys and the
// stick, and scripted frames.

#include "RuntimeFixture.h"
#include "engine/runtime/ScriptedInput.h"

#include <tuple>

using namespace Engine;

namespace {

// Feeds device events or a script into the static Input and checks what the next BeginFrame makes
// of them. A test reports an event, calls BeginFrame and then reads the getters, so the number of
// BeginFrame calls decides which edges and phases it sees. Once SetSource is given a script, the
// script stands in for the devices, and its frame numbers count from the first BeginFrame after
// that. Input is shared by all the tests, so the base fixture resets it around each one.
class InputTest : public RuntimeTest {};

TEST_F(InputTest, DeviceTouchesGoThroughTheirPhases) {
    // The two flags mark the finger going down and lifting: true, false begins a touch, false,
    // false moves it, and false, true ends it.
    Input::DeviceTouch(7, {100, 200}, true, false);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);

    Input::BeginFrame();  // no event: the finger rests
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // The delta is measured from the position the previous frame held: (110, 205) - (100, 200) =
    // (10, 5).
    Input::DeviceTouch(7, {110, 205}, false, false);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(110, 205));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 5));

    Input::DeviceTouch(7, {110, 205}, false, true);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    // Ended lasts for a single frame. On the next one the touch is gone, and asking for index 0
    // throws instead of returning the old finger.
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, ATapWithinOneFrameBeginsThenEnds) {
    Input::DeviceTouch(1, {5, 5}, true, false);
    // Both events arrive before one BeginFrame. If the lift replaced the press, a game would never
    // see Began, so the end is held over and reported on the following frame.
    Input::DeviceTouch(1, {5, 5}, false, true);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, LosingFocusCancelsTouchesAndReleasesEverything) {
    Input::DeviceTouch(1, {5, 5}, true, false);
    Input::DeviceKey(KeyCode::D, true);
    Input::DeviceMouseButton(0, true);
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The finger, key and button are all still down here, with no release event of their own. The
    // touch has to finish as Cancelled, not Ended, so a game can tell a lost touch from a real
    // lift, while the key and button give ordinary up edges.
    Input::DeviceReleaseAll();
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, MouseButtonsHaveDownHeldAndUpFrames) {
    Input::DeviceMouseMove({30, 40});
    Input::DeviceMouseButton(0, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(30, 40));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // In an ordinary release the up frame no longer reads as held. The short click below differs:
    // its only frame has to read as held as well.
    Input::DeviceMouseButton(0, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A click shorter than a frame is still seen: down, held and up in the same frame.
    Input::DeviceMouseButton(1, true);
    Input::DeviceMouseButton(1, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // A button that no event has mentioned reads as false and does not throw.
    EXPECT_FALSE(Input::GetMouseButton(5));
}

TEST_F(InputTest, AxesFromArrowsAndWasd) {
    // Keys give whole steps, so the results can be compared exactly. Two keys for the same side do
    // not add up: LeftArrow with A is -1, not -2.
    struct Case {
        std::vector<KeyCode> keys;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{KeyCode::RightArrow}, 1, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::W, KeyCode::RightArrow}, 1, 1},
        {{KeyCode::DownArrow}, 0, -1},
        {{KeyCode::LeftArrow, KeyCode::D}, 0, 0},  // opposite keys cancel
        {{KeyCode::LeftArrow, KeyCode::A, KeyCode::S}, -1, -1},
    };
    for (const Case& c : cases) {
        // Without this the keys of the previous case would still be held and would leak into this
        // one's axes.
        Input::Reset();
        for (KeyCode k : c.keys) Input::DeviceKey(k, true);
        Input::BeginFrame();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
    }
    // Axis names are checked: an unknown one throws, so a misspelt name cannot pass for an axis at
    // rest.
    EXPECT_THROW(Input::GetAxisRaw("Jump"), std::invalid_argument);
}

TEST_F(InputTest, TheStickHasADeadZoneAndKeysWinOverIt) {
    struct Case {
        glm::vec2 stick;
        float horizontal, vertical;
    };
    // The dead zone is applied to each axis by itself. The first reading has a length of about
    // 0.215, which a round zone of 0.2 would let through, yet both axes read 0. A reading of 2.0
    // is clamped to 1 and gives (1 - 0.2) / 0.8 = 1.
    const Case cases[] = {
        {{0.1f, -0.19f}, 0.0f, 0.0f},  // drift inside the dead zone
        {{0.6f, 0.0f}, 0.5f, 0.0f},    // (0.6 - 0.2) / 0.8
        {{-1.0f, 1.0f}, -1.0f, 1.0f},
        {{2.0f, 0.0f}, 1.0f, 0.0f},  // out-of-range readings are clamped
    };
    for (const Case& c : cases) {
        Input::Reset();
        Input::DeviceStick(c.stick);
        Input::BeginFrame();
        EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.horizontal, 1e-6f);
        EXPECT_NEAR(Input::GetAxisRaw("Vertical"), c.vertical, 1e-6f);
    }
    Input::Reset();
    // On its own the vertical reading would give (0.9 - 0.2) / 0.8 = 0.875. It must read 0 because
    // a held direction key takes over both axes, not just its own.
    Input::DeviceStick({0.6f, 0.9f});
    Input::DeviceKey(KeyCode::LeftArrow, true);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

// The down edge comes from a change of state, not from the event: a second press of a key that is
// already down leaves it held and makes no new edge.
TEST_F(InputTest, KeyRepeatDoesNotRepeatTheDownFrame) {
    Input::DeviceKey(KeyCode::Space, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Input::DeviceKey(KeyCode::Space, true);  // the platform's auto-repeat
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::AnyKey());
}

TEST_F(InputTest, ScriptedInputReplacesTheDevicesFrameByFrame) {
    ScriptedInput script;
    // The finger covers 80 units in 4 steps of 20. It begins on frame 0 and ends on frame 4, so a
    // drag of 4 frames shows on five.
    script.Drag(0, 3, {100, 300}, {180, 300}, 4);
    script.MouseHold(5, 7, {50, 60});
    // The end frame is exclusive here: the axes have values on frames 6 and 7 and are back to 0 on
    // frame 8. For MouseHold the second number is the frame of the release itself.
    script.Axes(6, 8, 1.0f, -0.5f);
    Input::SetSource(&script);
    Input::DeviceKey(KeyCode::A, true);  // ignored while the script plays

    std::vector<TouchPhase> phases;
    std::vector<float> xs;
    for (int frame = 0; frame < 5; ++frame) {
        Input::BeginFrame();
        ASSERT_EQ(Input::TouchCount(), 1) << "frame " << frame;
        phases.push_back(Input::GetTouch(0).phase);
        xs.push_back(Input::GetTouch(0).position.x);
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                               TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_EQ(xs, (std::vector<float>{100, 120, 140, 160, 180}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 0));
    // The A key held on the device would make this -1 if the devices were still being read.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);

    Input::BeginFrame();  // frame 5
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(50, 60));
    Input::BeginFrame();  // frame 6
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -0.5f);
    Input::BeginFrame();  // frame 7: released where it was
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(50, 60));
    Input::BeginFrame();  // frame 8: past the script, nothing held
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // The pointer keeps its last scripted position after the script has run out, while the axes
    // fall back to 0.
    EXPECT_EQ(Input::MousePosition(), glm::vec2(50, 60));
    EXPECT_EQ(script.Length(), 8);

    // The key was pressed while the script was the source and there is no new event for it. The
    // device state must therefore have been kept up to date in the meantime.
    Input::SetSource(nullptr);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));  // back to the devices
}

TEST_F(InputTest, ScriptedHoldIsStationaryBetweenItsEnds) {
    ScriptedInput script;
    // The finger goes down on frame 2, rests on 3 and 4 and lifts on 5, so a hold of 3 frames is
    // present on four.
    script.Hold(2, 1, {10, 10}, 3);
    Input::SetSource(&script);
    std::vector<int> counts;
    std::vector<TouchPhase> phases;
    for (int frame = 0; frame < 7; ++frame) {
        Input::BeginFrame();
        counts.push_back(Input::TouchCount());
        if (Input::TouchCount() > 0) phases.push_back(Input::GetTouch(0).phase);
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary,
                                               TouchPhase::Stationary, TouchPhase::Ended}));
    // A drag over zero frames is refused with an exception when it is written, not when it is
    // played.
    EXPECT_THROW(script.Drag(0, 1, {0, 0}, {1, 1}, 0), std::invalid_argument);
}

TEST_F(InputTest, AScriptWrittenAsItPlaysForgetsThePlayedFrames) {
    ScriptedInput script;
    script.Hold(0, 1, {10, 10}, 1);  // frames 0 and 1
    script.Hold(4, 2, {30, 30}, 1);  // frames 4 and 5
    Input::SetSource(&script);
    Input::BeginFrame();  // frame 0
    // Only frames below the given number go. Frame numbers are not shifted, so with frame 5 as the
    // last one the length stays 6.
    script.DropBefore(1);
    EXPECT_EQ(script.Length(), 6) << "what is still to come stays";
    Input::BeginFrame();  // frame 1: the first finger lifts
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // With nothing left the length falls to 0, but playback keeps its count: the touch added below
    // for frame 6 appears on the seventh BeginFrame.
    script.DropBefore(6);
    EXPECT_EQ(script.Length(), 0);
    for (int frame = 2; frame < 6; ++frame) {
        Input::BeginFrame();
        EXPECT_EQ(Input::TouchCount(), 0) << "frame " << frame << " was dropped";
    }
    script.AddTouch(6, 3, {50, 50}, TouchPhase::Began);  // written one frame ahead again
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(50, 50));
    Input::SetSource(nullptr);
}

TEST_F(InputTest, PadButtonsHaveEdgesLikeKeysFromDevicesAndScripts) {
    // Devices: a press and release between two frames still reads held for one frame.
    Input::DevicePadButton(GamepadButton::A, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPadButton(GamepadButton::A));
    EXPECT_TRUE(Input::GetPadButtonDown(GamepadButton::A));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPadButton(GamepadButton::A));
    EXPECT_FALSE(Input::GetPadButtonDown(GamepadButton::A));
    // A gets a plain release, and B is pressed and released before the next frame. A must read as
    // not held, while B must still show held and down, or the tap would be lost.
    Input::DevicePadButton(GamepadButton::A, false);
    Input::DevicePadButton(GamepadButton::B, true);
    Input::DevicePadButton(GamepadButton::B, false);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPadButton(GamepadButton::A));
    EXPECT_TRUE(Input::GetPadButtonUp(GamepadButton::A));
    EXPECT_TRUE(Input::GetPadButton(GamepadButton::B));
    EXPECT_TRUE(Input::GetPadButtonDown(GamepadButton::B));

    Input::DevicePadButton(GamepadButton::Start, true);
    // A trigger value comes through unchanged. The stick's dead zone would have turned 0.75 into
    // 0.6875.
    Input::DevicePadTrigger(GamepadTrigger::Left, 0.75f);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetAxisRaw("LeftTrigger"), 0.75f);
    Input::DeviceReleaseAll();  // focus lost: what the pad held goes up
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPadButton(GamepadButton::Start));
    EXPECT_EQ(Input::GetAxisRaw("LeftTrigger"), 0.0f);

    ScriptedInput script;
    // The button goes down on frame 1, is held on 2 and comes up on 3. The trigger's end is
    // exclusive, so its 0.5 shows on frame 1 only.
    script.PadButton(1, 3, GamepadButton::RightShoulder);
    script.PadTrigger(1, 2, GamepadTrigger::Right, 0.5f);
    Input::SetSource(&script);
    std::vector<std::tuple<bool, bool, bool, float>> seen;  // held, down, up, right trigger
    for (int frame = 0; frame < 5; ++frame) {
        Input::BeginFrame();
        seen.emplace_back(Input::GetPadButton(GamepadButton::RightShoulder),
                          Input::GetPadButtonDown(GamepadButton::RightShoulder),
                          Input::GetPadButtonUp(GamepadButton::RightShoulder),
                          Input::GetAxisRaw("RightTrigger"));
    }
    using S = std::tuple<bool, bool, bool, float>;
    EXPECT_EQ(seen, (std::vector<S>{S{false, false, false, 0.0f}, S{true, true, false, 0.5f},
                                    S{true, false, false, 0.0f}, S{false, false, true, 0.0f},
                                    S{false, false, false, 0.0f}}));
}

TEST_F(InputTest, AScriptedStickWalksThroughTheDeadZoneAndAxesWinOverIt) {
    struct Case {
        glm::vec2 stick;
        glm::vec2 axes;  // the script's own axes on the same frame
        glm::vec2 expected;
    };
    // Axes of zero leave the stick in charge, as the first two cases show. In the last one the
    // axes replace the stick and are not added to it, or 1 and -1 would give 0.
    const Case cases[] = {
        {{0.1f, -0.15f}, {0, 0}, {0, 0}},        // drift inside the dead zone
        {{0.6f, -1.0f}, {0, 0}, {0.5f, -1.0f}},  // rescaled from the dead zone's edge
        {{1.0f, 0.0f}, {-1, 0}, {-1, 0}},        // the axes (keys) win
    };
    for (const Case& c : cases) {
        ScriptedInput script;
        script.Stick(0, 1, c.stick);
        script.Axes(0, 1, c.axes.x, c.axes.y);
        // Setting a new script starts its count at frame 0 again, so each case plays its single
        // frame without an Input::Reset.
        Input::SetSource(&script);
        Input::BeginFrame();
        EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.expected.x, 1e-5f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(Input::GetAxisRaw("Vertical"), c.expected.y, 1e-5f) << c.stick.x << "," << c.stick.y;
    }
}

TEST_F(InputTest, RumbleIsSilentWithoutAPadAndClampedWithOne) {
    EXPECT_FALSE(Input::Rumble({}));  // headless: nothing takes it, nothing breaks
    std::vector<RumblePulse> pulses;
    Input::SetRumbleHandler([&](const RumblePulse& p) {
        pulses.push_back(p);
        return true;
    });
    // Each field is clamped on its own before the handler sees the pulse: strengths to the range 0
    // to 1, so 2 becomes 1 and -1 becomes 0, and 9 seconds to 2.
    EXPECT_TRUE(Input::Rumble({.Low = 2.0f, .High = -1.0f, .Seconds = 9.0f}));
    // This pulse and the next are turned down before the handler is called, which is why just one
    // is recorded although the handler accepts whatever it gets.
    EXPECT_FALSE(Input::Rumble({.Low = 0.0f, .High = 0.0f, .Seconds = 0.2f}));  // nothing to feel
    EXPECT_FALSE(Input::Rumble({.Low = 0.5f, .High = 0.5f, .Seconds = -1.0f}));
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0].Low, 1.0f);
    EXPECT_EQ(pulses[0].High, 0.0f);
    EXPECT_EQ(pulses[0].Seconds, 2.0f);
    // Reset has to take the handler out too, since it holds a reference to this test's local
    // vector.
    Input::Reset();
    EXPECT_FALSE(Input::Rumble({}));
}

}  // namespace
