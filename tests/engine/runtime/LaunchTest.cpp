// Start-up and shut-down (app/Launch): exit codes for good and bad command lines, the seed, the
// log file in the data folder, and the screenshot hook called on the asked-for frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/Launch.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Device.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/ScreenshotHook.h"
#include "engine/runtime/StateHash.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Services.h"

using namespace Engine;

namespace {

// Runs the whole program start-up and shut-down inside the test process, through the same entry
// point and argument list a command line would use, and checks exit codes, log text, files and the
// order of events. Settings callbacks are the tests' way in: Setup adds systems or hooks that
// write into the test's local variables, which are checked once the run returns. Time, the log
// file, the screenshot hook and the application state are global, so the fixture resets them
// around each test, and several tests start a second run to prove that the first left nothing
// behind.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("brindlefort-launch-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left. The folder is not created here:
        // tests that write their own files into it create it first, and otherwise the run makes it
        // for its log.
        std::filesystem::remove_all(_dir);
        Time::Reset();
        ScreenshotHook::Clear();
    }
    void TearDown() override {
        // The log file lies inside the test's folder, so it is closed before the folder is
        // deleted.
        Log::CloseFile();
        // Hooks set by the tests capture their local variables by reference, so none may stay
        // registered once the test body has ended.
        ScreenshotHook::Clear();
        std::filesystem::remove_all(_dir);
        Time::Reset();
        Application::Reset();
    }

    int Run(std::vector<std::string> args, LaunchSettings settings = {}) {
        // The program name has to go in before the pointers are collected: inserting can move the
        // strings and leave earlier c_str pointers dangling. The strings belong to this call's own
        // copy and outlive Launch.
        args.insert(args.begin(), "brindlefort");
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        return Launch(static_cast<int>(argv.size()), argv.data(), settings);
    }

    std::filesystem::path _dir;
    // Lets tests search the run's log messages for a text.
    LogCapture _capture;
};

TEST_F(LaunchTest, ExitCodesForTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // No row gives a usable frame budget, so each has to end on the command line itself, before
    // the loop starts. A new row should do the same.
    const Case cases[] = {
        {{"--bogus"}, kExitUsage},
        {{"--frames", "ten"}, kExitUsage},
        {{"--screensize", "big"}, kExitUsage},
        {{"--assets", "/no/such/folder"}, kExitUsage},
        {{"--help"}, kExitOk},
        {{"--version"}, kExitOk},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.args), c.code) << c.args.front();
}

TEST_F(LaunchTest, AHeadlessRunSeedsLogsAndEndsAtTheBudget) {
    // Starts at -1, which no frame has, so a system that never ran cannot pass for one that ran on
    // frame 0.
    std::int64_t frames = -1;
    LaunchSettings settings;
    bool setUp = false;
    settings.Setup = [&](FrameLoop& loop, const LaunchOptions& options) {
        setUp = true;
        EXPECT_EQ(options.Frames, 30);
        loop.AddSystem(Phase::Update, "count", [&] { frames = Time::FrameCount(); });
    };
    EXPECT_EQ(Run({"--headless", "--frames", "30", "--seed", "9", "--data-dir", _dir.string()}, settings),
              kExitOk);
    EXPECT_TRUE(setUp);
    // Frames count from 0, so a budget of 30 ends on frame 29.
    EXPECT_EQ(frames, 29);
    EXPECT_EQ(Random::CurrentSeed(), 9u);
    // The seed and the data path are read after the run has returned; they stay in place until
    // something resets them.
    EXPECT_EQ(Application::PersistentDataPath(), _dir);
    EXPECT_TRUE(std::filesystem::exists(_dir / "brindlefort.log"));
    EXPECT_TRUE(_capture.Contains("random seed 9"));
}

TEST_F(LaunchTest, AnUnopenableLogFileIsAFailure) {
    std::filesystem::create_directories(_dir);
    std::ofstream(_dir / "file") << "x";  // a file where a folder would have to be
    // The log path runs through a regular file, so opening it fails whatever the user's
    // permissions are. The arguments themselves are well formed, which is why a failure code is
    // expected and not a usage code.
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--data-dir", _dir.string(), "--log",
                   (_dir / "file" / "x.log").string()}),
              kExitFailure);
}

TEST_F(LaunchTest, TheScreenshotHookRunsOnTheAskedFrameAndEndsAHeadlessRun) {
    // Keeps every call, so a hook that ran twice or on a wrong frame shows up in the comparison.
    std::vector<std::int64_t> shotFrames;
    std::filesystem::path shotPath;
    LaunchSettings settings;
    settings.Setup = [&](FrameLoop&, const LaunchOptions&) {
        ScreenshotHook::Set([&](const std::filesystem::path& path) {
            shotFrames.push_back(Time::FrameCount());
            shotPath = path;
        });
    };
    const std::string file = (_dir / "shot.png").string();
    // No frame budget is given: the shot on frame 2 is the only thing here that ends the run.
    EXPECT_EQ(
        Run({"--headless", "--screenshot", file, "--screenshot-frame", "2", "--data-dir", _dir.string()},
            settings),
        kExitOk);
    EXPECT_EQ(shotFrames, std::vector<std::int64_t>{2});
    EXPECT_EQ(shotPath, file);
    EXPECT_EQ(Time::FrameCount(), 2);  // the run ended with the shot
}

TEST_F(LaunchTest, AFailedScreenshotIsAFailure) {
    LaunchSettings settings;
    settings.Setup = [](FrameLoop&, const LaunchOptions&) {
        ScreenshotHook::Set([](const std::filesystem::path& path) {
            // The exception has to be caught inside Launch, which logs its text and turns it into
            // the exit code.
            throw std::runtime_error("cannot write " + path.string());
        });
    };
    const std::string file = (_dir / "shot.png").string();
    EXPECT_EQ(
        Run({"--headless", "--frames", "3", "--screenshot", file, "--data-dir", _dir.string()}, settings),
        kExitFailure);
    EXPECT_TRUE(_capture.Contains("cannot write " + file));
}

TEST_F(LaunchTest, AMalformedInputScriptIsAUsageErrorNamingTheFileAndLine) {
    std::filesystem::create_directories(_dir);
    const std::filesystem::path script = _dir / "bad-run.txt";
    std::ofstream(script) << "0 tap 10 10\n# fine so far\n12 drag 1 2 3\n";
    bool setUp = false;
    LaunchSettings settings;
    settings.Setup = [&](FrameLoop&, const LaunchOptions&) { setUp = true; };
    ::testing::internal::CaptureStderr();
    const int code =
        Run({"--headless", "--frames", "5", "--data-dir", _dir.string(), "--input-script", script.string()},
            settings);
    // Ends the capture before the second run below, so the text holds the refused run's output
    // only.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, kExitUsage);
    EXPECT_NE(err.find(script.string() + ":3: drag: expected X1 Y1 X2 Y2 FRAMES, got 3 values"),
              std::string::npos)
        << err;
    EXPECT_FALSE(setUp);  // refused before anything started
    // Nothing of the refused run is left behind: the next one runs.
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--data-dir", _dir.string()}), kExitOk);
}

TEST_F(LaunchTest, AnInputScriptDrivesTheRunFromItsFirstFrame) {
    std::filesystem::create_directories(_dir);
    const std::filesystem::path script = _dir / "run.txt";
    // The tap takes two frames, Began on 1 and Ended on 2, and both show up as touches in the
    // expected record. The key is down on frame 3 alone.
    std::ofstream(script) << "1 tap 30 40\n3 key Space 1\n";
    std::vector<std::string> seen;
    LaunchSettings settings;
    settings.Setup = [&](FrameLoop& loop, const LaunchOptions&) {
        // Records during Update, which has to see the input scripted for that same frame; a script
        // applied one frame late would shift every entry.
        loop.AddSystem(Phase::Update, "record", [&] {
            std::string frame = std::to_string(Time::FrameCount()) + ":";
            for (const Touch& t : Input::Touches())
                frame +=
                    " touch " + std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y));
            if (Input::GetKeyDown(KeyCode::Space)) frame += " space";
            seen.push_back(frame);
        });
    };
    EXPECT_EQ(
        Run({"--headless", "--frames", "5", "--data-dir", _dir.string(), "--input-script", script.string()},
            settings),
        kExitOk);
    EXPECT_EQ(seen, (std::vector<std::string>{"0:", "1: touch 30,40", "2: touch 30,40", "3: space", "4:"}));
    EXPECT_EQ(Input::GetSource(), nullptr);  // the script went with its run
}

TEST_F(LaunchTest, TheStateHashIsOneLineAtExitThatTheGameCanAddTo) {
    // Captured by reference and read when the hash is taken, so changing it between runs changes
    // what the contributor adds.
    float score = 0.0f;
    LaunchSettings settings;
    int contributor = 0;
    settings.Setup = [&](FrameLoop&, const LaunchOptions&) {
        contributor = StateHash::AddContributor("score", [&](StateHasher& h) { h.Add(score); });
    };
    // Captures the id by reference because Setup fills it in only when the run starts. The
    // contributor has to be hashed before this removes it, or the changed score below would leave
    // the hash the same.
    settings.Teardown = [&] { StateHash::RemoveContributor(contributor); };
    auto hashLine = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--frames", "3", "--data-dir", _dir.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(Run(args, settings), kExitOk);
        return ::testing::internal::GetCapturedStdout();
    };
    const std::string first = hashLine({"--state-hash"});
    // regex_match has to fit the whole of stdout, so any other text printed there fails the test.
    // Sixteen hex digits make a 64-bit hash.
    EXPECT_TRUE(std::regex_match(first, std::regex("state hash: [0-9a-f]{16}\n"))) << first;
    EXPECT_EQ(hashLine({"--state-hash"}), first);
    EXPECT_EQ(hashLine({}), "");  // asked for only
    score = 1.0f;
    EXPECT_NE(hashLine({"--state-hash"}), first);
    EXPECT_TRUE(
        StateHash::ContributorNames().empty());  // the engine's went with the run, and so did the game's
}

TEST_F(LaunchTest, AHeadlessRunWithAGlContextDrawsEveryFrameOnlyWhenAsked) {
    // A GL context alone does not add drawing. The render system is expected when drawing is asked
    // for or when a screenshot needs a picture, and the middle row, with neither, has to go
    // without it.
    const struct {
        bool drawing;
        bool screenshot;
        bool drawn;
    } cases[] = {
        {true, false, true}, {false, false, false}, {false, true, true},  // the shot needs its frame drawn
    };
    for (const auto& c : cases) {
        std::vector<std::string> renderSystems;
        LaunchSettings settings;
        settings.HeadlessRendering = true;
        settings.HeadlessDrawing = c.drawing;
        settings.Setup = [&](FrameLoop& loop, const LaunchOptions&) {
            EXPECT_NE(loop.GetWindow(), nullptr);  // built with a GL context either way
            // Read during Setup, so the render system has to be registered before the game's setup
            // is called.
            renderSystems = loop.SystemNames(Phase::Render);
            // Stands in for the real writer, so the row with a screenshot has a hook to call and
            // writes no image.
            ScreenshotHook::Set([](const std::filesystem::path&) {});
        };
        std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", _dir.string()};
        if (c.screenshot) args.insert(args.end(), {"--screenshot", (_dir / "shot.png").string()});
        EXPECT_EQ(Run(args, settings), kExitOk);
        const bool drawn =
            std::find(renderSystems.begin(), renderSystems.end(), "render") != renderSystems.end();
        EXPECT_EQ(drawn, c.drawn) << "drawing " << c.drawing << ", screenshot " << c.screenshot;
        ScreenshotHook::Clear();
    }
}

TEST_F(LaunchTest, EachRunStartsFreshAndTearsDownAfterTheGame) {
    std::vector<std::string> events;
    LaunchSettings settings;
    settings.Setup = [&](FrameLoop& loop, const LaunchOptions&) {
        // Both runs have to report frame 0 here, which shows that Launch resets the clock that the
        // first run left at its last frame.
        events.push_back("setup at frame " + std::to_string(Time::FrameCount()));
        loop.AddSystem(Phase::Update, "count", [] {});
    };
    settings.Teardown = [&] { events.push_back("teardown"); };
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(Run({"--headless", "--frames", "4", "--data-dir", _dir.string()}, settings), kExitOk);
    EXPECT_EQ(events,
              (std::vector<std::string>{"setup at frame 0", "teardown", "setup at frame 0", "teardown"}));

    // The next run's game does not hear the listeners an earlier run's game left behind.
    int heardByFirst = 0;
    // Both counters are declared before the subscriptions that use them, so they outlive the
    // listeners that hold references to them.
    int heardBySecond = 0;
    std::filesystem::create_directories(_dir);
    std::ofstream(_dir / "focus.txt") << "1 app FocusLost\n";
    Subscription leftBehind;  // kept past its run, as a game that forgot it would
    LaunchSettings leaves;
    leaves.Setup = [&](FrameLoop&, const LaunchOptions&) {
        leftBehind = Application::Events().Subscribe([&](ApplicationEvent) { ++heardByFirst; });
    };
    // This run plays no script, so the FocusLost event first comes up in the second run. The old
    // listener is still subscribed by then and would raise its counter if it were reached.
    EXPECT_EQ(Run({"--headless", "--frames", "2", "--data-dir", _dir.string()}, leaves), kExitOk);
    Subscription listening;
    LaunchSettings listens;
    listens.Setup = [&](FrameLoop&, const LaunchOptions&) {
        listening = Application::Events().Subscribe([&](ApplicationEvent) { ++heardBySecond; });
    };
    // The event is scripted for frame 1, and a budget of 3 frames leaves room for it to arrive.
    EXPECT_EQ(Run({"--headless", "--frames", "3", "--data-dir", _dir.string(), "--input-script",
                   (_dir / "focus.txt").string()},
                  listens),
              kExitOk);
    EXPECT_EQ(heardByFirst, 0);
    EXPECT_EQ(heardBySecond, 1);

    // A teardown that fails is a failed run; the rest of the shut-down still happens.
    settings.Teardown = [] { throw std::runtime_error("teardown broke"); };
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--data-dir", _dir.string()}, settings), kExitFailure);
    EXPECT_TRUE(_capture.Contains("teardown broke"));
    // Emptied so that the next failure can only come from Setup.
    settings.Teardown = nullptr;
    settings.Setup = [](FrameLoop&, const LaunchOptions&) { throw std::runtime_error("setup broke"); };
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--data-dir", _dir.string()}, settings), kExitFailure);
    // Default settings again: a run whose setup threw must not keep the next one from starting.
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--data-dir", _dir.string()}), kExitOk);
}

// The program's own services of a run: says when it is made and let go, and what ran then.
struct OwnServicesProbe {
    explicit OwnServicesProbe(std::vector<std::string>& events) : _events(&events) {
        _events->push_back(std::string("made, engine's services ") + (Services::IsRunning() ? "on" : "off"));
    }
    // Runs when the last owner lets go, so its place in the list marks the moment of release, and
    // the two states show what was still alive then.
    ~OwnServicesProbe() {
        _events->push_back(std::string("let go, engine's services ") +
                           (Services::IsRunning() ? "on" : "off") + ", GL context " +
                           (Gl::Device::HasContext() ? "on" : "off"));
    }
    // Points into the test's local list, which has to outlive the run.
    std::vector<std::string>* _events;
};

// A scene object's last hook, run while the engine's services tear the world down.
class LastHook : public Behaviour {
public:
    // Takes a weak pointer on purpose: a shared one would keep the services alive itself and make
    // the check in the hook pass regardless of the shut-down order.
    LastHook(std::weak_ptr<OwnServicesProbe> own, std::vector<std::string>& events)
        : _own(std::move(own)), _events(&events) {}

protected:
    void OnDestroy() override {
        _events->push_back(std::string("last hook, own services ") + (_own.expired() ? "gone" : "there"));
    }

private:
    std::weak_ptr<OwnServicesProbe> _own;
    std::vector<std::string>* _events;
};

// The program's own services (the game's settings and caches) come after the engine's and before
// the game's setup, and go after the engine's, so the scenes' last hooks still reach them, while
// the GL context still lives; also when the setup fails.
TEST_F(LaunchTest, TheProgramsOwnServicesOutliveTheEnginesAndGoBeforeTheWindow) {
    for (const bool setupFails : {false, true}) {
        std::vector<std::string> events;
        // Observes the probe without owning it, so setup and the last hook can tell whether the
        // run still holds it.
        std::weak_ptr<OwnServicesProbe> own;
        LaunchSettings settings;
        settings.HeadlessRendering = true;
        settings.OwnServices = [&] {
            // The local pointer is gone once the callback returns, which leaves the run as the
            // only owner and makes the time of release its decision.
            auto probe = std::make_shared<OwnServicesProbe>(events);
            own = probe;
            return probe;
        };
        settings.Setup = [&](FrameLoop&, const LaunchOptions&) {
            events.push_back(std::string("setup, own services ") + (own.expired() ? "gone" : "there"));
            // Created before the throw, so the failing setup also leaves an object in the scene
            // whose last hook has to run.
            GameObject::Create("Scene").AddComponent<LastHook>(own, events);
            if (setupFails) throw std::runtime_error("setup broke");
        };
        EXPECT_EQ(Run({"--headless", "--frames", "2", "--data-dir", _dir.string()}, settings),
                  setupFails ? kExitFailure : kExitOk);
        // The same four entries are expected for both passes: a failed setup goes through the full
        // shut-down in the same order.
        EXPECT_EQ(events, (std::vector<std::string>{"made, engine's services on", "setup, own services there",
                                                    "last hook, own services there",
                                                    "let go, engine's services off, GL context on"}))
            << (setupFails ? "with a failing setup" : "a whole run");
    }
}

// A game that cannot start asks for its own code and the run ends at once with it, short of a
// budget it would otherwise run to; the next run in the process starts clean.
TEST_F(LaunchTest, TheGameEndsTheRunWithTheCodeItAsksFor) {
    LaunchSettings settings;
    settings.Setup = [](FrameLoop& loop, const LaunchOptions&) {
        // Asks to quit during the first Update, so one frame is run out of the 100000 allowed.
        loop.AddSystem(Phase::Update, "fails to start", [] { Application::Quit(kExitCannotStart); });
    };
    EXPECT_EQ(Run({"--headless", "--frames", "100000", "--data-dir", _dir.string()}, settings),
              kExitCannotStart);
    EXPECT_TRUE(_capture.Contains("Stopped after 1 frames"));
    // A leftover quit request or exit code would show here, as this run has to finish its single
    // frame and return kExitOk.
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--data-dir", _dir.string()}), kExitOk);
}

}  // namespace
