// The --platform start run headless through the game's own launch code: the login scene, the
// local account and ad backends, and the game's start scene at build index 1.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "PlatformSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "scenario/Scenario.h"
#include "services/ads/LocalAdSdk.h"
#include "services/managers/RewardAdMgr.h"
#include "services/platform/PlatformSettings.h"

namespace {

using PlatformTest::ScopedEnvironment;
using PlatformTest::TempFolder;

// The platform mode with the given knobs of the local backends (JSON members), quick delays
// unless they say otherwise.
class PlatformRun {
public:
    // Prepares the settings file and the environment but starts nothing. Start does that, and this
    // object must outlive the Scenario it returns, because it holds the folder and the variables.
    explicit PlatformRun(const std::string& knobs = "",
                         std::map<std::string, std::string> environment = PlatformTest::DeploymentSettings())
        : _environment(environment) {
        std::string document = "{\"AdInitDelayMs\": 0, \"AdLoadDelayMs\": 0, \"AdVideoSeconds\": 0.5";
        // The knobs go after the quick defaults, so one that repeats a default, such as
        // "AdVideoSeconds": 30, appears twice in the document and takes effect by being the later
        // one.
        if (!knobs.empty()) document += ", " + knobs;
        document += "}";
        _environment.Set("BRINDLEFORT_PLATFORM_SETTINGS", _folder.Write("platform.json", document).string());
    }

    std::unique_ptr<Scenario> Start(std::vector<std::string> args = {}, ScenarioOptions options = {}) {
        args.insert(args.begin(), "--platform");
        // Overrides the caller's choice: scenes are built and can be tapped but are not drawn. The
        // other options pass through.
        options.drawing = false;
        return std::make_unique<Scenario>(args, App::GameLaunchSettings(), options);
    }
    const TempFolder& Folder() const { return _folder; }

private:
    TempFolder _folder;
    ScopedEnvironment _environment;
};

// Runs frames until `done` holds. The backends answer from their own threads in real time, so
// the patience is in seconds, long enough that only a fault runs it out on a loaded machine.
bool RunUntil(Scenario& s, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        s.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // let their threads run
    }
    return done();
}

// An object of that name (or path) is on screen.
bool Exists(const char* name) {
    Engine::GameObject* object = Engine::GameObject::Find(name);
    // An object switched off itself or through a parent counts as not there.
    return object && object->ActiveInHierarchy();
}

std::string AdKeyLabel() {
    Engine::GameObject* label = Engine::GameObject::Find("PlatformCanvas/AdPanel/AdKey");
    // Once the canvas is gone this gives a text that equals no counter value, so a comparison
    // fails readably instead of following a null pointer.
    return label ? label->GetComponent<Engine::UI::Text>()->GetText() : "(no label)";
}

bool GameSceneLoaded() {
    Engine::Scene* game = Engine::SceneManager::GetSceneByBuildIndex(1);
    // The login scene has index 0. While both scenes are loaded this stays false, so the tests go
    // on only when the change is complete.
    return game && !Engine::SceneManager::GetSceneByBuildIndex(0);
}

// The ad backend of the platform scene's manager.
Services::Ads::LocalAdSdk* AdBackend() {
    Engine::GameObject* panel = Engine::GameObject::Find("PlatformCanvas/AdPanel");
    auto* manager = panel ? panel->GetComponent<Services::Managers::RewardAdMgr>() : nullptr;
    return manager ? dynamic_cast<Services::Ads::LocalAdSdk*>(&manager->Sdk()) : nullptr;
}

// Waits until the ad backend's thread has run all it was given, and the frames after have
// brought its answers to the main thread: whatever was to come has come.
bool Settled(Scenario& s) {
    Services::Ads::LocalAdSdk* ads = AdBackend();
    if (!ads || !ads->WaitUntilIdle(std::chrono::seconds(30))) return false;
    s.RunFrames(2);
    return true;
}

// Waits until the video is requested and the backend has finished loading it on its thread.
bool WaitForVideo(Scenario& s) {
    return RunUntil(s, [&] { return s.LogContains("[LocalAd] rewarded video requested"); }) && Settled(s);
}

// Plays the loaded video to its end and closes it.
void WatchVideo(Scenario& s) {
    s.Tap("ButtonPlayRewardVideo");
    // A failed ASSERT leaves this helper only; the calling test carries on and fails at its own
    // checks.
    ASSERT_TRUE(RunUntil(s, [] { return Exists("PlatformAdVideo/ButtonAdClose"); }))
        << "the video never ended";
    s.Tap("ButtonAdClose");
    // Lets the close take effect before a caller taps the play button again, as the tests of two
    // videos do.
    s.RunFrames(2);
}

TEST(PlatformScenarioTest, AcceptingTheLoginPageOpensTheGameAtBuildIndexOne) {
    PlatformRun run;
    auto s = run.Start();
    s->RunFrames(3);
    s->Tap("ButtonLogin");
    ASSERT_TRUE(RunUntil(*s, [] { return Exists("PlatformLoginPage"); }));
    s->Tap("ButtonLoginAccept");
    // The accepted login changes the scene over some frames, so the change is waited for and not
    // checked at once.
    ASSERT_TRUE(RunUntil(*s, GameSceneLoaded));
    EXPECT_TRUE(s->LogContains("登录成功，当前用户 ID：local-union-1"));
    EXPECT_TRUE(RunUntil(*s, [&] { return s->LogContains("Main menu interactive at frame"); }));
    EXPECT_FALSE(Exists("PlatformCanvas"));
}

TEST(PlatformScenarioTest, AnAccountAlreadyLoggedInOpensTheGameWithoutTheLoginPage) {
    PlatformRun run("\"AccountBackend\": \"LoggedIn\"");
    auto s = run.Start();
    s->RunFrames(3);
    s->Tap("ButtonLogin");
    bool pageSeen = false;
    // The page is looked for before each frame and remembered, because a page that opened and
    // closed again would escape a single check at the end.
    ASSERT_TRUE(RunUntil(*s, [&] {
        pageSeen = pageSeen || Exists("PlatformLoginPage");
        return GameSceneLoaded();
    }));
    EXPECT_FALSE(pageSeen);
    EXPECT_FALSE(s->LogContains("登录成功"));  // no login took place
}

// The game's levels follow its scene in the platform's build list: the first level loads
// beside the game scene (index 1), which stays, and the level runs.
TEST(PlatformScenarioTest, AfterTheLoginALevelLoadsBesideTheGameSceneAndPlays) {
    PlatformRun run("\"AccountBackend\": \"LoggedIn\"");
    auto s = run.Start();
    s->RunFrames(3);
    s->Tap("ButtonLogin");
    ASSERT_TRUE(RunUntil(*s, [&] { return s->LogContains("Main menu interactive at frame"); }));
    s->Tap("MenuCanvas/MainMenu/SafeArea/ButtonBar/WorldButton");
    s->RunFrames(2);
    const std::string gridPath = "MenuCanvas/MainMenu/Windows/WorldWindow/Content/SafeArea/LevelGrid";
    Engine::GameObject* grid = Engine::GameObject::Find(gridPath);
    ASSERT_NE(grid, nullptr);
    Engine::GameObject* slot = nullptr;
    // Takes the first active child, whichever level that is. With no active slot the pointer stays
    // null and the assertion below stops the test.
    for (Engine::Transform* child : grid->GetTransform().GetChildren())
        if (!slot && child->GetGameObject().ActiveSelf()) slot = &child->GetGameObject();
    ASSERT_NE(slot, nullptr);
    // The full path keeps the tap inside this grid, where a bare name might match other widgets
    // and be refused.
    s->Tap(gridPath + "/" + slot->GetName());
    ASSERT_TRUE(RunUntil(*s, [&] { return s->LogContains("Change state Game.States.GamePlayState"); }));
    EXPECT_NE(Engine::SceneManager::GetSceneByBuildIndex(1), nullptr) << "the game scene was unloaded";
    Engine::Scene* level = Engine::SceneManager::GetSceneByBuildIndex(2);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetName(), "Farm Road");
    // The checks above hold at the moment the play state begins; another 60 frames show that the
    // game scene is not unloaded later.
    s->RunFrames(60);
    EXPECT_NE(Engine::SceneManager::GetSceneByBuildIndex(1), nullptr);
}

TEST(PlatformScenarioTest, AfterALogoutTheLoginAsksAgain) {
    PlatformRun run("\"AccountBackend\": \"LoggedIn\"");
    auto s = run.Start();
    s->RunFrames(3);
    s->Tap("ButtonLogout");
    s->Tap("ButtonLogin");
    // Waits for either outcome, so that a login which skipped the page is reported by the next
    // check and not as a timeout.
    ASSERT_TRUE(RunUntil(*s, [] { return Exists("PlatformLoginPage") || GameSceneLoaded(); }));
    EXPECT_FALSE(GameSceneLoaded()) << "the account was still logged in";
}

TEST(PlatformScenarioTest, ACancelledOrFailedLoginIsLoggedAndTheSceneStays) {
    struct Case {
        const char* knobs;
        const char* answer;  // the page's button, or none
        const char* line;
    };
    const Case cases[] = {
        {"\"AccountBackend\": \"LoginPage\"", "ButtonLoginCancel", "用户取消登录"},
        {"\"AccountBackend\": \"Failing\"", nullptr,
         "登录失败，出现异常：network unreachable (local backend set to fail)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knobs);
        PlatformRun run(c.knobs);
        auto s = run.Start();
        s->RunFrames(3);
        s->Tap("ButtonLogin");
        // The failing backend shows no page, so there is nothing to tap and the logged line is the
        // next thing to wait for.
        if (c.answer) {
            ASSERT_TRUE(RunUntil(*s, [] { return Exists("PlatformLoginPage"); }));
            s->Tap(c.answer);
        }
        ASSERT_TRUE(RunUntil(*s, [&] { return s->LogContains(c.line); }));
        // Ten more frames give a wrong scene change time to show before the checks that nothing
        // moved.
        s->RunFrames(10);
        EXPECT_FALSE(Engine::SceneManager::GetSceneByBuildIndex(1));
        EXPECT_TRUE(Exists("PlatformCanvas"));
        EXPECT_FALSE(Exists("PlatformLoginPage"));
        // The player may try again.
        if (c.answer) {
            s->Tap("ButtonLogin");
            ASSERT_TRUE(RunUntil(*s, [] { return Exists("PlatformLoginPage"); }));
        }
        s->Finish();
    }
}

TEST(PlatformScenarioTest, TwoCompletedVideosRaiseTheCounterByTwoAndLeaveTheProgressAlone) {
    PlatformRun run;
    auto s = run.Start();
    // Written straight to the store before the videos, so a reward that touched the player's own
    // money would change the 75 read back at the end.
    s->Store().SetInt("Cash", 75);  // stands for whatever progress the player has
    ASSERT_TRUE(WaitForVideo(*s));
    EXPECT_EQ(AdKeyLabel(), "0");
    WatchVideo(*s);
    WatchVideo(*s);
    // The reward reaches the label through the ad backend's thread, so it may come some frames
    // after the second video closes.
    ASSERT_TRUE(RunUntil(*s, [] { return AdKeyLabel() == "2"; }));
    int rewardLines = 0;
    // Adds 1 for a line whose whole text matches, so the total is the number of rewards granted.
    // LogContains could not tell one from two.
    for (const auto& line : s->LogLines()) rewardLines += line.text == "开始增加金币";
    EXPECT_EQ(rewardLines, 2);
    EXPECT_EQ(s->Store().GetInt("Cash", 0), 75);
    EXPECT_FALSE(s->Store().HasKey("model"));
}

TEST(PlatformScenarioTest, ASkippedVideoGrantsNothingAndAClickIsLogged) {
    PlatformRun run("\"AdVideoSeconds\": 30");
    auto s = run.Start();
    ASSERT_TRUE(WaitForVideo(*s));
    s->Tap("ButtonPlayRewardVideo");
    ASSERT_TRUE(RunUntil(*s, [] { return Exists("PlatformAdVideo"); }));
    s->Tap("ButtonAdVideo");
    ASSERT_TRUE(RunUntil(*s, [&] { return s->LogContains("激励视频 点击"); }));
    s->Tap("ButtonAdSkip");
    s->RunFrames(2);  // the player closes and tells the backend
    ASSERT_TRUE(Settled(*s));
    EXPECT_FALSE(Exists("PlatformAdVideo"));
    EXPECT_EQ(AdKeyLabel(), "0");
    EXPECT_FALSE(s->LogContains("开始增加金币"));
}

TEST(PlatformScenarioTest, ALoadErrorWithoutAMessageLogsTheCodeAndNull) {
    PlatformRun run("\"AdLoadErrorCode\": 5");
    auto s = run.Start();
    ASSERT_TRUE(RunUntil(*s, [&] { return s->LogContains("加载激励视频错误!"); }));
    // The wait above matches part of a line at any level. This asks for one line that has both the
    // error level and the exact text, with the absent message written as NULL.
    bool asError = false;
    for (const auto& line : s->LogLines())
        asError = asError || (line.level == Engine::LogLevel::Error &&
                              line.text == "加载激励视频错误! 错误 code: 5 message: NULL");
    EXPECT_TRUE(asError);
}

TEST(PlatformScenarioTest, AMissingOrMalformedSettingStopsTheStartNamingTheSettingNotItsValue) {
    struct Case {
        const char* variable;
        std::optional<std::string> value;  // empty: not set
        const char* setting;
    };
    const Case cases[] = {
        {"BRINDLEFORT_MEDIA_KEY", std::nullopt, "MediaKey"},
        {"BRINDLEFORT_CLIENT_ID", "ABCDEFGHIJ01234567", "ClientId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        PlatformRun run;
        // PlatformRun has already set a complete group of valid settings. This second scope
        // changes a single one, so the start can fail for that reason alone.
        ScopedEnvironment environment;
        if (c.value)
            environment.Set(c.variable, *c.value);
        else
            environment.Unset(c.variable);
        try {
            run.Start();
            // Reached when no exception came. Another type of exception would pass the handler
            // below and fail the test too.
            ADD_FAILURE() << "the platform start went on";
        } catch (const Services::Platform::PlatformSettingsError& error) {
            EXPECT_NE(std::string(error.what()).find(c.setting), std::string::npos) << error.what();
            if (c.value) {
                // The message may reach a log or a console, so it must not repeat the rejected
                // value.
                EXPECT_EQ(std::string(error.what()).find(*c.value), std::string::npos) << error.what();
            }
        }
    }
}

// Canary values in every deployment setting: a whole run (login, load, play, complete) writes
// none of them to the log file, the console or any text on the screen.
TEST(PlatformScenarioTest, NoDeploymentSettingReachesTheLogTheConsoleOrTheScreen) {
    // Each value is distinctive enough that finding it in the output points to a leak and not to
    // chance. The two numeric ids differ in their last digit, so a hit shows which one got out.
    const std::map<std::string, std::string> canaries = {
        {"BRINDLEFORT_CLIENT_ID", "canaryclientid0042"},
        {"BRINDLEFORT_CLIENT_TOKEN", "CanaryClientToken0042CanaryClientToken42"},
        {"BRINDLEFORT_MEDIA_ID", "4242042"},
        {"BRINDLEFORT_MEDIA_KEY", "CanaryMediaKey0042CanaryMediaKey0042CanaryMediaKey0042CanaryMedi"},
        {"BRINDLEFORT_CHANNEL", "canary-channel-0042"},
        {"BRINDLEFORT_SPACE_ID", "4242043"}};
    PlatformRun run("", canaries);
    const std::filesystem::path logFile = run.Folder().Path() / "run.log";
    std::vector<std::string> seenOnScreen;
    // Texts vanish with their video or page, so they are gathered on each round of the waits below
    // and not once at the end.
    auto collectTexts = [&] {
        Engine::World::Get().ForEach<Engine::UI::Text>(
            [&](Engine::UI::Text& text) { seenOnScreen.push_back(text.GetText()); });
    };

    testing::internal::CaptureStdout();  // information lines
    testing::internal::CaptureStderr();  // warnings and errors
    {
        ScenarioOptions options;
        // Without this the log lines would be captured inside the harness alone, and the console
        // check would have nothing to search.
        options.console = true;
        auto s = run.Start({"--log", logFile.string()}, options);
        ASSERT_TRUE(WaitForVideo(*s));
        s->Tap("ButtonPlayRewardVideo");
        ASSERT_TRUE(RunUntil(*s, [&] {
            collectTexts();
            return Exists("PlatformAdVideo/ButtonAdClose");
        }));
        s->Tap("ButtonAdClose");
        // The counter at 1 shows that the reward was handled, so its log lines are part of what is
        // searched.
        ASSERT_TRUE(RunUntil(*s, [] { return AdKeyLabel() == "1"; }));
        s->Tap("ButtonUserAction");
        s->Tap("ButtonLogin");
        ASSERT_TRUE(RunUntil(*s, [&] {
            collectTexts();
            return Exists("PlatformLoginPage");
        }));
        s->Tap("ButtonLoginAccept");
        ASSERT_TRUE(RunUntil(*s, GameSceneLoaded));
        // The run is finished, and the block then destroys the Scenario, before the captured
        // output and the log file are read.
        s->Finish();
    }
    // Text still in the stdout buffer would be missing from the capture.
    std::fflush(stdout);
    const std::string console =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    std::ifstream in(logFile);
    std::stringstream logText;
    logText << in.rdbuf();

    // An empty file or console would pass the searches below, so these two checks first prove that
    // both hold lines from this run.
    ASSERT_NE(logText.str().find("登录成功"), std::string::npos) << "the log file holds the run";
    ASSERT_NE(console.find("开始增加金币"), std::string::npos) << "the console holds the run";
    for (const auto& [name, value] : canaries) {
        EXPECT_EQ(logText.str().find(value), std::string::npos) << name << " in the log file";
        EXPECT_EQ(console.find(value), std::string::npos) << name << " on the console";
        // A failure names the setting and does not print its value.
        for (const std::string& text : seenOnScreen) EXPECT_EQ(text.find(value), std::string::npos) << name;
    }
}

}  // namespace
