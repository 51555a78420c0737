// The local ad backend as an SDK user sees it: every listener call in a real SDK's order, each
// on the SDK's own thread, with the full-screen video driven by taps in a running game.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "PlatformSupport.h"
#include "engine/scene/GameObject.h"
#include "scenario/Scenario.h"
#include "services/ads/LocalAdSdk.h"

namespace {

namespace Ads = Services::Ads;

// Writes down each call and whether it came on the SDK's thread.
class Journal : public Ads::IRewardVideoAdLoadListener, public Ads::IRewardVideoInteractionListener {
public:
    // The SDK is held by reference and asked on each call, so it must outlive the journal's use.
    // The tests declare it first.
    explicit Journal(const Ads::LocalAdSdk& sdk) : _sdk(sdk) {}

    // A missing message is written as "(none)", which keeps it apart from an empty one.
    void OnError(int code, const std::optional<std::string>& message) override {
        Write("Error " + std::to_string(code) + " " + message.value_or("(none)"));
    }
    void OnRewardVideoAdLoad() override { Write("Load"); }
    void OnRewardVideoAdCached() override { Write("Cached"); }
    void OnAdShow() override { Write("AdShow"); }
    void OnAdClick() override { Write("AdClick"); }
    void OnAdClose() override { Write("AdClose"); }
    void OnVideoComplete() override { Write("VideoComplete"); }
    void OnVideoError() override { Write("VideoError"); }
    void OnRewardVerify(bool verified, int amount, const std::string& name, int code,
                        const std::string&) override {
        Write("RewardVerify " + std::to_string(verified) + " " + std::to_string(amount) + " " + name + " " +
              std::to_string(code));
    }
    void OnSkippedVideo() override { Write("SkippedVideo"); }

    // Returns a copy made under the lock, because the SDK's thread may append while the test
    // reads.
    std::vector<std::string> Calls() const {
        std::lock_guard lock(_mutex);
        return _calls;
    }
    bool AllOnSdkThread() const {
        std::lock_guard lock(_mutex);
        return _allOnSdkThread;
    }

private:
    // The thread check and the entry are made under one lock. The flag never returns to true, so a
    // single call on a wrong thread is remembered.
    void Write(std::string call) {
        std::lock_guard lock(_mutex);
        _allOnSdkThread = _allOnSdkThread && _sdk.IsSdkThread();
        _calls.push_back(std::move(call));
    }

    const Ads::LocalAdSdk& _sdk;
    mutable std::mutex _mutex;
    std::vector<std::string> _calls;
    bool _allOnSdkThread = true;
};

class LocalAdSdkTest : public ::testing::Test {
protected:
    // How long the SDK may take to answer on a loaded machine: only a fault takes this long.
    static constexpr std::chrono::seconds kPatience{30};

    // The settings path is put in the environment before the game starts, because the platform
    // start reads it. The tests hand their own delays and errors to the LocalAdSdk they create, so
    // the file stays an empty object.
    LocalAdSdkTest() : _environment(PlatformTest::DeploymentSettings()) {
        _environment.Set("BRINDLEFORT_PLATFORM_SETTINGS", _folder.Write("platform.json", "{}").string());
        ScenarioOptions options;
        options.drawing = false;
        _game = std::make_unique<Scenario>(std::vector<std::string>{"--platform"}, App::GameLaunchSettings(),
                                           options);
        _game->RunFrames(2);
    }

    // Runs frames until the journal holds `count` calls (the SDK answers in real time, on its
    // own thread), then checks that no more come: the frames raise what the player still had
    // to say, and once the SDK's thread has run everything it was given, every call is in.
    bool WaitForCalls(const Journal& journal, const Ads::LocalAdSdk& sdk, std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (journal.Calls().size() < count && std::chrono::steady_clock::now() < deadline) {
            _game->RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // let the SDK's thread run
        }
        _game->RunFrames(2);
        return sdk.WaitUntilIdle(kPatience) && journal.Calls().size() == count;
    }
    bool OnScreen(const char* name) {
        Engine::GameObject* object = Engine::GameObject::Find(name);
        return object && object->ActiveInHierarchy();
    }

    // Members are destroyed in reverse order, so the game ends while its environment and settings
    // folder still exist.
    PlatformTest::TempFolder _folder;
    PlatformTest::ScopedEnvironment _environment;
    std::unique_ptr<Scenario> _game;
};

// The name and the amount 9 come back in the expected "RewardVerify" entry.
Ads::AdRequest Request() { return Ads::AdRequest{"7654321", "{}", "quillmark_android_02", 9, "123"}; }

TEST_F(LocalAdSdkTest, ListenersAreCalledInASdksOrderOnItsOwnThread) {
    struct Case {
        const char* name;
        std::optional<int> errorCode;
        std::vector<const char*> taps;  // on the video, once it shows
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"watched to the end",
         std::nullopt,
         {"PlatformAdVideo/ButtonAdVideo", "(end)", "PlatformAdVideo/ButtonAdClose"},
         {"Load", "Cached", "AdShow", "AdClick", "VideoComplete", "RewardVerify 1 9 quillmark_android_02 0",
          "AdClose"}},
        {"skipped",
         std::nullopt,
         {"PlatformAdVideo/ButtonAdSkip"},
         {"Load", "Cached", "AdShow", "SkippedVideo", "AdClose"}},
        {"failed to load", 5, {}, {"Error 5 (none)", "VideoError"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Services::Platform::LocalBackendSettings settings;
        settings.AdInitDelayMs = 0;
        settings.AdLoadDelayMs = 5;
        settings.AdVideoSeconds = 0.3f;
        settings.AdLoadErrorCode = c.errorCode;
        Ads::LocalAdSdk sdk(settings);
        sdk.Init(Ads::AdConfig{}, nullptr);
        auto journal = std::make_shared<Journal>(sdk);
        auto ad = sdk.CreateRewardVideoAd(Request());
        ad->SetLoadListener(journal);
        ad->SetInteractionListener(journal);
        ad->Load();
        ASSERT_TRUE(WaitForCalls(*journal, sdk, c.errorCode ? 1 : 2));
        ad->Show();
        for (const char* tap : c.taps) {
            if (std::string(tap) == "(end)") {
                for (int i = 0; i < 600 && !OnScreen("PlatformAdVideo/ButtonAdClose"); ++i)
                    _game->RunFrames(1);
                continue;
            }
            ASSERT_TRUE(OnScreen(tap)) << tap;
            _game->Tap(tap);
        }
        ASSERT_TRUE(WaitForCalls(*journal, sdk, c.expected.size()));
        EXPECT_EQ(journal->Calls(), c.expected);
        EXPECT_TRUE(journal->AllOnSdkThread());
        EXPECT_FALSE(OnScreen("PlatformAdVideo"));
    }
}

TEST_F(LocalAdSdkTest, ADisposedAdClosesItsVideoAndCallsNoMoreListeners) {
    Services::Platform::LocalBackendSettings settings;
    settings.AdInitDelayMs = 0;
    settings.AdLoadDelayMs = 0;
    Ads::LocalAdSdk sdk(settings);
    sdk.Init(Ads::AdConfig{}, nullptr);
    auto journal = std::make_shared<Journal>(sdk);
    auto ad = sdk.CreateRewardVideoAd(Request());
    ad->SetLoadListener(journal);
    ad->SetInteractionListener(journal);
    ad->Load();
    ASSERT_TRUE(WaitForCalls(*journal, sdk, 2));
    ad->Show();
    ASSERT_TRUE(WaitForCalls(*journal, sdk, 3));  // AdShow
    ad->Dispose();
    _game->RunFrames(2);
    EXPECT_FALSE(OnScreen("PlatformAdVideo"));
    ad->Load();
    ad->Show();
    EXPECT_TRUE(WaitForCalls(*journal, sdk, 3));
}

}  // namespace
