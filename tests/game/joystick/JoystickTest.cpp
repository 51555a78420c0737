// The joystick through the real frame loop: a canvas at scale 1 (1920x1080, so overlay units
// are pixels), the joystick on it, a button, and scripted fingers, mouse and axes.

#include "app/EngineSystems.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/ScriptedInput.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/UISystem.h"
#include "game/joystick/Joystick.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace Objects = Engine::UI::UIObjects;
// The canvas, the headless screen and the size override all use these two values, which is what
// keeps the scale at 1. Changing only one of the three would break the pixel distances the tests
// expect.
constexpr float kWidth = 1920.0f;
constexpr float kHeight = 1080.0f;
constexpr std::int64_t kFinger = 3;

class JoystickTest : public EngineFixture {
protected:
    void SetUp() override {
        Engine::HeadlessOptions options;
        options.Width = static_cast<int>(kWidth);
        options.Height = static_cast<int>(kHeight);
        // The loop comes first because the systems are built on a reference to it. TearDown
        // releases them the other way round.
        _loop = std::make_unique<Engine::FrameLoop>(std::make_unique<Engine::HeadlessBackend>(options));
        _systems = std::make_unique<Engine::EngineSystems>(*_loop);
        Engine::UI::UISystem& ui = Engine::UI::UISystem::Get();
        ui.SetScreenSizeOverride(glm::vec2(kWidth, kHeight));
        ui.LoadTheme();

        Engine::UI::Canvas& canvas = Objects::CreateCanvas("Overlay", {kWidth, kHeight});
        Engine::UI::RectTransform& root = canvas.GetRectTransform();
        // A button in the lower middle of the screen, inside the joystick's band.
        button = &Objects::CreateButton("Button", root, "Press");
        // With its pivot at the centre the button covers x 1400 to 1600 and y 350 to 450, clear of
        // the points the other tests touch.
        button->GetComponent<Engine::UI::RectTransform>()->Place({0, 0}, {0.5f, 0.5f}, {1500, 400},
                                                                 {200, 100});
        button->onClick.AddListener([this] { ++clicks; });
        Engine::UI::Image& base = Objects::CreateImage("Base", root, "");
        base.GetRectTransform().Place({0, 0}, {0.5f, 0.5f}, {0, 0}, {200, 200});
        // The base and knob must not catch pointers, or a finger on the joystick's own images
        // could count as a touch on the UI.
        base.SetRaycastTarget(false);
        Engine::UI::Image& knob = Objects::CreateImage("Knob", base.GetRectTransform(), "");
        knob.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        knob.SetRaycastTarget(false);
        joystick = &canvas.GetGameObject().AddComponent<Joystick>(base.GetGameObject(), knob.GetGameObject());
        Engine::Input::SetSource(&script);
    }

    void TearDown() override {
        // The script is a member of the fixture, so the global input must let go of it before the
        // fixture is destroyed.
        Engine::Input::SetSource(nullptr);
        _systems.reset();
        ShutdownServices();  // before the loop that made them
        _loop.reset();
    }

    // Runs the loop up to and including script frame `frame`.
    void RunTo(int frame) {
        // The number of frames already run is also the index of the next one, so calls continue
        // from each other: RunTo(2) after RunTo(1) runs one frame, and a frame already passed runs
        // nothing.
        while (_ran <= frame) {
            _loop->RunFrame();
            ++_ran;
        }
    }

    // Base and knob must both be active. EXPECT_FALSE(Shown()) therefore passes as soon as one of
    // them is hidden.
    bool Shown() const { return joystick->circle->ActiveSelf() && joystick->dot->ActiveSelf(); }
    // The knob is a child of the base and anchored at its centre, so this is its offset from the
    // base, wherever the base was placed.
    glm::vec3 KnobLocal() const { return joystick->dot->GetTransform().GetLocalPosition(); }

    Engine::ScriptedInput script;
    Joystick* joystick = nullptr;
    Engine::UI::Button* button = nullptr;
    int clicks = 0;

private:
    std::unique_ptr<Engine::FrameLoop> _loop;
    std::unique_ptr<Engine::EngineSystems> _systems;
    int _ran = 0;
};

}  // namespace

// Outside 12.5 % to 90 % of the screen's height a finger does nothing; inside, it shows the base.
TEST_F(JoystickTest, TouchesBelowOrAboveTheBandAreIgnored) {
    struct Case {
        float heightShare;
        bool accepted;
    };
    // On a height of 1080 the band runs from 135 to 972. The cases fall at 54 and 1026, outside
    // it, and at 140.4 and 961.2, just inside.
    const Case cases[] = {{0.05f, false}, {0.95f, false}, {0.13f, true}, {0.89f, true}};
    int frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heightShare);
        // Added while the loop is already running, which works because each case's frames still
        // lie ahead. The check at frame + 1 falls in the middle of the three-frame hold.
        script.Hold(frame, kFinger, {600, kHeight * c.heightShare}, 3);
        RunTo(frame + 1);
        EXPECT_EQ(joystick->IsTouched, c.accepted);
        EXPECT_EQ(Shown(), c.accepted);
        RunTo(frame + 5);  // lifted, then a frame without input
        EXPECT_FALSE(joystick->IsTouched);
        frame += 6;
    }
}

TEST_F(JoystickTest, DirectionFollowsTheFingerUpTo85Units) {
    struct Case {
        float dx;
        float horizontal;
        float knobX;
    };
    // A finger 40 units away gives 40 / 85, about 0.47, and the knob sits under it. At 170 the
    // direction stops at 1 and the knob at 85. The last case lies exactly on the limit, to the
    // left.
    const Case cases[] = {{40, 40.0f / 85.0f, 40}, {170, 1.0f, 85}, {-85, -1.0f, -85}};
    int frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        const glm::vec2 down{700, 500};
        // The base is placed where the finger lands, so the later offset of dx alone sets the
        // direction.
        script.AddTouch(frame, kFinger, down, Engine::TouchPhase::Began);
        script.AddTouch(frame + 1, kFinger, down + glm::vec2(c.dx, 0), Engine::TouchPhase::Moved);
        script.AddTouch(frame + 2, kFinger, down + glm::vec2(c.dx, 0), Engine::TouchPhase::Stationary);
        RunTo(frame + 2);
        EXPECT_NEAR(joystick->Horizontal, c.horizontal, 1e-4f);
        EXPECT_NEAR(joystick->Vertical, 0.0f, 1e-4f);
        EXPECT_NEAR(KnobLocal().x, c.knobX, 1e-3f);
        EXPECT_NEAR(KnobLocal().y, 0.0f, 1e-3f);
        script.AddTouch(frame + 3, kFinger, down + glm::vec2(c.dx, 0), Engine::TouchPhase::Ended);
        // Frame + 4 has no input, which ends the use, so the next case starts with a fresh touch
        // rather than continuing this one.
        RunTo(frame + 4);
        frame += 5;
    }
}

TEST_F(JoystickTest, OutOfTheBandKeepsTheLastDirectionAndAnEndClearsOneFrameLater) {
    script.AddTouch(0, kFinger, {800, 400}, Engine::TouchPhase::Began);
    script.AddTouch(1, kFinger, {800, 460}, Engine::TouchPhase::Moved);
    // This point is 660 units above the start and would give a full 1 if it were read. The
    // direction staying at 60 / 85, about 0.71, shows that the move was ignored.
    script.AddTouch(2, kFinger, {800, 1060}, Engine::TouchPhase::Moved);  // 98 % of the height
    script.AddTouch(3, kFinger, {800, 1060}, Engine::TouchPhase::Ended);
    RunTo(1);
    const float vertical = joystick->Vertical;
    EXPECT_NEAR(vertical, 60.0f / 85.0f, 1e-4f);
    RunTo(2);
    EXPECT_TRUE(joystick->IsTouched);
    EXPECT_FLOAT_EQ(joystick->Vertical, vertical);
    // Leaving the band does not count as lifting, so the base and knob stay visible under the last
    // direction.
    EXPECT_TRUE(Shown());
    // Lifted outside the band: still kept; back in the band, the lift hides it.
    script.AddTouch(4, kFinger, {800, 500}, Engine::TouchPhase::Began);
    script.AddTouch(5, kFinger, {800, 500}, Engine::TouchPhase::Ended);
    RunTo(5);
    EXPECT_FALSE(Shown()) << "the base and knob go on the frame the finger lifts";
    EXPECT_TRUE(joystick->IsTouched) << "in use until a frame without input";
    RunTo(6);
    EXPECT_FALSE(joystick->IsTouched);
    // The type returns to None on the same frame that clears IsTouched, not on the frame of the
    // lift.
    EXPECT_EQ(joystick->LastUsedType(), JoystickUsedType::None);
}

TEST_F(JoystickTest, HeldMouseButtonPlacesItOnTheFirstFrameAndDrivesIt) {
    script.MouseHold(0, 1, {900, 300});
    // The second hold takes over at frame 1, where the first ends, so the button stays down while
    // the pointer moves 60 units to the right.
    script.MouseHold(1, 3, {960, 300});
    RunTo(0);
    EXPECT_TRUE(joystick->IsTouched);
    EXPECT_TRUE(Shown());
    // The base has to be at the pointer on the very first held frame, since the later direction is
    // measured from there: 960 - 900 = 60.
    EXPECT_NEAR(joystick->circle->GetTransform().GetPosition().x, 900.0f, 1e-3f);
    RunTo(2);
    EXPECT_NEAR(joystick->Horizontal, 60.0f / 85.0f, 1e-4f);
    EXPECT_EQ(joystick->LastUsedType(), JoystickUsedType::Mouse);
    RunTo(3);
    // The mouse has no separate lifting frame as a finger does: the first frame after the hold
    // already counts as unused.
    EXPECT_FALSE(joystick->IsTouched);
}

TEST_F(JoystickTest, KeyboardDiagonalIsNormalisedAndReleasingGivesNone) {
    script.Axes(0, 2, 1.0f, 1.0f);
    RunTo(1);
    EXPECT_EQ(joystick->LastUsedType(), JoystickUsedType::Keyboard);
    EXPECT_TRUE(joystick->IsTouched);
    // Both axes at 1 form a vector of length 1.414. Dividing by it gives 0.7071 each, so a
    // diagonal is no stronger than a straight direction.
    EXPECT_NEAR(joystick->Horizontal, 0.7071f, 1e-4f);
    EXPECT_NEAR(joystick->Vertical, 0.7071f, 1e-4f);
    EXPECT_FALSE(Shown()) << "the keyboard moves without the base";
    RunTo(2);
    EXPECT_EQ(joystick->LastUsedType(), JoystickUsedType::None);
    // Code that reads the direction must check IsTouched as well, because Horizontal and Vertical
    // are not reset to zero on release.
    EXPECT_FALSE(joystick->IsTouched);
    EXPECT_NEAR(joystick->Horizontal, 0.7071f, 1e-4f) << "the last direction stays";
}

// A tap on a button belongs to the UI: the button is clicked, the joystick never shows.
TEST_F(JoystickTest, TapOnAButtonDoesNotMoveIt) {
    const glm::vec2 onButton{1500, 400};
    script.AddTouch(0, kFinger, onButton, Engine::TouchPhase::Began);
    // A slide of six pixels still has to count as a tap. If the joystick took it, Horizontal would
    // become 6 / 85, about 0.07, and the zero check below would fail.
    script.AddTouch(1, kFinger, onButton + glm::vec2(6, 0), Engine::TouchPhase::Moved);
    script.AddTouch(2, kFinger, onButton + glm::vec2(6, 0), Engine::TouchPhase::Ended);
    // Starts at frame 4, leaving frame 3 without input, so the finger's tap and the mouse's click
    // stay two separate presses.
    script.MouseHold(4, 6, onButton);
    // Checked frame by frame, because a joystick that appeared for a single frame would go
    // unnoticed in a check at the end.
    for (int frame = 0; frame <= 6; ++frame) {
        RunTo(frame);
        EXPECT_FALSE(joystick->IsTouched) << "frame " << frame;
        EXPECT_FALSE(Shown()) << "frame " << frame;
        EXPECT_FLOAT_EQ(joystick->Horizontal, 0.0f) << "frame " << frame;
    }
    EXPECT_EQ(clicks, 2) << "the finger and the mouse both clicked the button";
}
