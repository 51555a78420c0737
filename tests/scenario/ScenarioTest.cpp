// The harness itself, on a small game of its own: a canvas whose "ButtonPlay" counts its clicks
// in the store and the log, and a recorder of the input each frame sees.

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <stdexcept>

#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/WorldCanvas.h"
#include "scenario/Scenario.h"

using namespace Engine;
namespace Objects = Engine::UI::UIObjects;

namespace {

// One entry for each frame run, written by the "record" system that TestGame adds. A run's first
// frame is frame 0, so with an empty vector at the start the index equals the frame number: after
// RunFrames(2), the first frame of the next gesture is seen[2].
struct Seen {
    int frame;
    std::vector<Touch> touches;
    bool space;
    float horizontal;
    float vertical;
};

// Builds the screen; `seen` gets every frame's input.
LaunchSettings TestGame(std::vector<Seen>& seen) {
    LaunchSettings settings;
    settings.Program = "scenario-test";
    // The setup runs while the Scenario is being constructed, and the system it adds goes on
    // writing through the captured reference in later frames, so the vector must outlive the
    // Scenario.
    settings.Setup = [&seen](FrameLoop& loop, const LaunchOptions&) {
        UI::Canvas& canvas = Objects::CreateCanvas("Canvas", {1280, 720});
        UI::RectTransform& panel = Objects::CreateRect("Panel", canvas.GetRectTransform());
        panel.Stretch();
        UI::Button& play = Objects::CreateButton("ButtonPlay", panel, "Play", "", 24);
        // Measured from the middle of the 1280x720 panel, the offset puts the button's centre at
        // 640 + 200 = 840, 360 - 100 = 260. The tap test and the input script both rely on that
        // point.
        play.GetGameObject().GetComponent<UI::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {200, -100},
                                                                      {240, 80});
        play.onClick.AddListener([] {
            KeyValueStore& store = Storage::Default();
            store.SetInt("Clicks", store.GetInt("Clicks", 0) + 1);
            Log::Info("ButtonPlay clicked");
        });
        // Two active siblings share a name, so a lookup by name alone has no single answer.
        for (const char* twin : {"Twin", "Twin"}) Objects::CreateButton(twin, panel, twin, "", 24);
        // The name is unique but the object is inactive, so the lookup must report it as missing.
        Objects::CreateButton("Hidden", panel, "Hidden", "", 24).GetGameObject().SetActive(false);
        // The centre lies at 1280 + 400 = 1680, 720 + 400 = 1120. The button is active and its
        // name is unique, so its position is the one reason to refuse the tap.
        Objects::CreateButton("OffScreen", panel, "Off", "", 24)
            .GetGameObject()
            .GetComponent<UI::RectTransform>()
            ->Place({1, 1}, {0.5f, 0.5f}, {400, 400}, {50, 50});
        // A button under an image, and a bare rectangle: a tap on either reaches no button.
        Objects::CreateButton("Covered", panel, "Covered", "", 24)
            .GetGameObject()
            .GetComponent<UI::RectTransform>()
            ->Place({0, 0}, {0.5f, 0.5f}, {100, 100}, {120, 60});
        // Created after "Covered" with the same centre (100, 100) and a larger size, so it lies on
        // top of the whole button.
        Objects::CreateImage("Cover", panel)
            .GetGameObject()
            .GetComponent<UI::RectTransform>()
            ->Place({0, 0}, {0.5f, 0.5f}, {100, 100}, {200, 100});
        // Its centre (400, 100) is clear of the cover, which spans x from 0 to 200. With neither
        // an image nor a button on it, there is nothing for a finger to hit.
        Objects::CreateRect("Bare", panel).Place({0, 0}, {0.5f, 0.5f}, {400, 100}, {50, 50});
        // A health bar's text, in the world: not a widget a finger can reach.
        GameObject& unit = GameObject::Create("Unit");
        auto& bar = unit.AddComponent<UI::WorldCanvas>();
        Objects::CreateText("BarText", bar.GetRectTransform(), "100");
        // The refusal test expects exactly 2 widgets named "Twin", so counting this text by
        // mistake would change the message to 3.
        Objects::CreateText("Twin", bar.GetRectTransform(), "not a third twin");
        loop.AddSystem(Phase::Update, "record", [&seen] {
            seen.push_back({Time::FrameCount(), Input::Touches(), Input::GetKey(KeyCode::Space),
                            Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")});
        });
    };
    return settings;
}

class ScenarioTest : public ::testing::Test {
protected:
    // A fixture member outlives the Scenario objects local to a test body, which hold a reference
    // to it through the setup.
    std::vector<Seen> seen;
};

TEST_F(ScenarioTest, ATapOnAWidgetClicksItAndTheStoreKeepsWhatItSaved) {
    // The process id keeps test processes running side by side out of each other's folder.
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("brindlefort-scenario-kept-" + std::to_string(::getpid()));
    // Clicks left in the store by an earlier run with the same process id would make the first
    // count start above 0.
    std::filesystem::remove_all(dataDir);
    {
        // The enclosing block ends this Scenario before the second one is constructed, as two may
        // not live at once.
        Scenario s({"--data-dir", dataDir.string()}, TestGame(seen));
        s.RunFrames(3);
        s.Tap("ButtonPlay");
        EXPECT_EQ(s.Store().GetInt("Clicks", 0), 1);
        EXPECT_TRUE(s.LogContains("ButtonPlay clicked"));
        s.Tap("Canvas/Panel/ButtonPlay");  // by path from the root
        EXPECT_EQ(s.Store().GetInt("Clicks", 0), 2);
        // The tap landed on the centre of the button's rectangle (the canvas is the screen).
        const Seen& down = seen[seen.size() - 2];
        // A tap runs two frames, so the entry before the last is the press and the last one is the
        // lift. The reference is read before more frames run, because a later push_back may move
        // the vector's contents.
        ASSERT_EQ(down.touches.size(), 1u);
        EXPECT_EQ(down.touches[0].phase, TouchPhase::Began);
        EXPECT_FLOAT_EQ(down.touches[0].position.x, 640 + 200);
        EXPECT_FLOAT_EQ(down.touches[0].position.y, 360 - 100);
        EXPECT_EQ(seen.back().touches.at(0).phase, TouchPhase::Ended);
        // A tap beside it clicks nothing.
        s.TapAt({40, 40});
        EXPECT_EQ(s.Store().GetInt("Clicks", 0), 2);
        EXPECT_EQ(s.Finish(), kExitOk);
        EXPECT_EQ(s.Store().GetInt("Clicks", 0), 2);  // as saved at the end of the run
    }
    // The harness leaves a folder it was given, and a second run on it finds what was saved.
    ASSERT_TRUE(std::filesystem::exists(dataDir));
    // No frame is run here, so the count of 2 can come only from what the first run saved in the
    // folder.
    Scenario again({"--data-dir", dataDir.string()}, TestGame(seen));
    EXPECT_EQ(again.Store().GetInt("Clicks", 0), 2);
    // Finish saves the store, so it must come before the folder is deleted. Left to the
    // destructor, that save would happen after the removal.
    again.Finish();
    std::filesystem::remove_all(dataDir);
}

TEST_F(ScenarioTest, ATapIsRefusedWhenItWouldNotReachOneActiveWidgetOnScreen) {
    Scenario s({}, TestGame(seen));
    s.RunFrames(1);
    // The messages are fragments looked up inside the full error text, so a row pins the reason
    // for the refusal and leaves the rest of the wording free.
    const struct {
        const char* widget;
        const char* message;
    } cases[] = {
        {"Missing", "no active UI widget \"Missing\""},
        {"Hidden", "no active UI widget \"Hidden\""},
        {"Twin", "2 active UI widgets are named \"Twin\""},
        {"Canvas/Panel/Missing", "no active UI widget"},
        {"OffScreen", "is off the 1280x720 screen"},
        {"Covered", "UI widget \"Covered\" is covered at its centre by \"Cover\""},
        {"Bare", "nothing at the centre of UI widget \"Bare\" takes taps"},
        {"BarText", "UI widget \"BarText\" is on a canvas placed in the world, which takes no taps"},
    };
    for (const auto& c : cases) {
        try {
            s.Tap(c.widget);
            // A failure is recorded without leaving the loop, so the remaining rows are still
            // tried. A std::logic_error is not caught below and would fail the test.
            ADD_FAILURE() << c.widget << ": no error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(s.FramesRun(), 1);  // nothing was run for a failed lookup
}

// The frames line up as 0-1 idle, 2-6 drag (4 + 1), 7-10 hold (3 + 1), 11-13 Space (2 + 1) and
// 14-16 axes (2 + 1), 17 in all. Changing one gesture's length shifts the indices of those after
// it.
TEST_F(ScenarioTest, GesturesRunToTheirEndWithTheirPhasesKeysAndAxes) {
    Scenario s({}, TestGame(seen));
    s.RunFrames(2);
    s.Drag({100, 100}, {300, 200}, 4);
    ASSERT_EQ(seen.size(), 2u + 5u);
    const std::vector<TouchPhase> dragPhases = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                                TouchPhase::Moved, TouchPhase::Ended};
    for (std::size_t i = 0; i < dragPhases.size(); ++i) {
        const Seen& frame = seen[2 + i];
        ASSERT_EQ(frame.touches.size(), 1u) << "frame " << frame.frame;
        EXPECT_EQ(frame.touches[0].phase, dragPhases[i]) << "frame " << frame.frame;
        // Each of the 4 steps moves the finger by (300 - 100) / 4 = 50 across and (200 - 100) / 4
        // = 25 up: i = 2 is at (200, 150), and the lift at i = 4 is exactly at (300, 200).
        EXPECT_FLOAT_EQ(frame.touches[0].position.x, 100 + 50.0f * float(i));
        EXPECT_FLOAT_EQ(frame.touches[0].position.y, 100 + 25.0f * float(i));
    }
    // Copied by value, since the frames run next may reallocate the vector.
    const std::int64_t dragFinger = seen[2].touches[0].fingerId;

    s.Hold({50, 60}, 3);
    EXPECT_EQ(seen[7].touches.at(0).phase, TouchPhase::Began);
    EXPECT_EQ(seen[8].touches.at(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(seen[10].touches.at(0).phase, TouchPhase::Ended);
    EXPECT_NE(seen[7].touches[0].fingerId, dragFinger);  // a new gesture, a new finger

    s.HoldKey(KeyCode::Space, 2);
    s.HoldAxes(1.0f, -0.5f, 2);
    ASSERT_EQ(seen.size(), 17u);
    const bool spaceHeld[] = {true, true, false};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[11 + i].space, spaceHeld[i]) << i;
    EXPECT_EQ(seen[14].horizontal, 1.0f);
    EXPECT_EQ(seen[15].vertical, -0.5f);
    EXPECT_EQ(seen[16].horizontal, 0.0f);  // released on the last frame run
    EXPECT_TRUE(seen[16].touches.empty());
}

TEST_F(ScenarioTest, FocusAndBackgroundChangesReachTheGameOnTheNextFrame) {
    std::vector<std::string> events;
    // These and the list of events are declared before the Scenario, so they outlive it; the setup
    // captures them by reference.
    Subscription onEvent, onPause;
    LaunchSettings settings = TestGame(seen);
    // Taken out before Setup is replaced. A new function that called settings.Setup would call
    // itself.
    auto build = settings.Setup;
    settings.Setup = [&, build](FrameLoop& loop, const LaunchOptions& options) {
        build(loop, options);
        onEvent = Application::Events().Subscribe([&](ApplicationEvent e) {
            events.push_back(std::to_string(Time::FrameCount()) + " " + ApplicationEventName(e));
        });
        // Entries without a frame number still show the order by their place in the list: the
        // event is delivered first, then the pause change it causes.
        onPause = Application::PauseChanged().Subscribe(
            [&](bool paused) { events.push_back(paused ? "paused" : "unpaused"); });
    };
    Scenario s({}, settings);
    // Frames 0-2 run here, so the focus loss arrives on 3 and the background change on 4. Frames 5
    // and 6 pass idle, and the return takes 7 and 8.
    s.RunFrames(3);
    s.SendApplicationEvent(ApplicationEvent::FocusLost);
    EXPECT_FALSE(Application::IsFocused());
    s.SendApplicationEvent(ApplicationEvent::EnteredBackground);
    EXPECT_TRUE(Application::IsPaused());
    s.RunFrames(2);
    s.SendApplicationEvent(ApplicationEvent::EnteredForeground);
    s.SendApplicationEvent(ApplicationEvent::FocusGained);
    EXPECT_EQ(events, (std::vector<std::string>{"3 FocusLost", "4 EnteredBackground", "paused",
                                                "7 EnteredForeground", "unpaused", "8 FocusGained"}));
    EXPECT_TRUE(Application::IsFocused());
}

TEST_F(ScenarioTest, TheRunEndsAtItsFrameBudgetAndGesturesAfterItAreRefused) {
    Scenario s({"--frames", "5", "--seed", "42"}, TestGame(seen));
    EXPECT_TRUE(s.LogContains("random seed 42"));  // the test's arguments win over the defaults
    EXPECT_EQ(s.RunFrames(3), 3);
    // The drag needs 4 + 1 = 5 frames and the budget has 5 - 3 = 2 left. A gesture cut short gives
    // a runtime_error, while one begun after the end gives a logic_error.
    EXPECT_THROW(s.Drag({0, 0}, {10, 10}, 4), std::runtime_error);  // the budget ends it midway
    EXPECT_FALSE(s.Running());
    // Asking for plain frames after the end is no error, unlike a gesture: it returns 0.
    EXPECT_EQ(s.RunFrames(10), 0);
    EXPECT_EQ(s.FramesRun(), 5);
    EXPECT_THROW(s.Tap("ButtonPlay"), std::logic_error);

    // After the end, the run still answers what it did; only its loop is gone.
    EXPECT_EQ(s.Finish(), kExitOk);
    EXPECT_EQ(s.FramesRun(), 5);
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.RunFrames(1), 0);
    EXPECT_THROW(s.Hold({1, 1}, 1), std::logic_error);
    EXPECT_THROW(s.Loop(), std::logic_error);
}

TEST_F(ScenarioTest, AnInputScriptOnTheCommandLineDrivesTheRun) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("brindlefort-scenario-script-" + std::to_string(::getpid()));
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the Scenario opens it.
    std::ofstream(file) << "# a tap on the button, then Space\n"
                           "2 tap 840 260\n"
                           "4 key Space 1\n";
    Scenario s({"--input-script", file.string()}, TestGame(seen));
    // Frames 0 to 5 cover the tap that starts on frame 2 and Space on frame 4. The tap point is
    // the centre of "ButtonPlay".
    s.RunFrames(6);
    EXPECT_EQ(s.Store().GetInt("Clicks", 0), 1);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_TRUE(seen[4].space);
    EXPECT_THROW(s.Tap("ButtonPlay"), std::logic_error);
    s.Finish();
    std::filesystem::remove(file);
}

TEST_F(ScenarioTest, ARunThatCannotStartThrowsAndLeavesNoFolderBehind) {
    LaunchSettings broken = TestGame(seen);
    // The exception leaves the constructor, and C++ runs no destructor for an object that was
    // never completed, so the folder's removal cannot depend on ~Scenario.
    broken.Setup = [](FrameLoop&, const LaunchOptions&) { throw std::runtime_error("no scene today"); };
    // The process id follows the prefix directly, so the "kept" and "script" paths of the other
    // tests are not counted.
    const auto folders = [] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
            n += entry.path().filename().string().starts_with("brindlefort-scenario-" +
                                                              std::to_string(::getpid()));
        return n;
    };
    const int before = folders();
    EXPECT_THROW(Scenario({}, broken), std::runtime_error);
    EXPECT_THROW(Scenario({"--frames", "none"}), CommandLineError);
    EXPECT_EQ(folders(), before);
    Scenario after({}, TestGame(seen));  // and the next one starts
    EXPECT_EQ(after.RunFrames(2), 2);
}

TEST_F(ScenarioTest, TheDefaultIsTheGameAsTheExecutableStartsIt) {
    Scenario s;
    EXPECT_EQ(s.RunFrames(10), 10);
    EXPECT_TRUE(s.LogContains("brindlefort "));
    // The comma matters: without it, seeds such as 10 or 12 would match too.
    EXPECT_TRUE(s.LogContains("random seed 1,"));
    EXPECT_EQ(s.Finish(), kExitOk);
}

}  // namespace
