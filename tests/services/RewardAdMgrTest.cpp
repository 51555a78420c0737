// RewardAdMgr with a scripted ad SDK: what it passes to the SDK, what it does before the SDK is
// ready, and listener calls from another thread landing on the main thread.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "services/ads/LocalAdSdk.h"
#include "services/managers/RewardAdMgr.h"
#include "support/EngineFixture.h"

namespace {

using Services::Managers::RewardAdMgr;
namespace Ads = Services::Ads;
namespace Objects = Engine::UI::UIObjects;

// Records what the manager asks; the test decides when the SDK is ready.
class ScriptedAdSdk : public Ads::IAdSdk {
public:
    // Stands in for one video object: it only counts Load and Show calls and keeps the listeners
    // it is handed. Nothing calls back by itself, so a test fires listener events by hand, from
    // whichever thread it wants to imitate.
    struct Ad : Ads::IRewardVideoAd {
        void SetLoadListener(std::shared_ptr<Ads::IRewardVideoAdLoadListener> l) override {
            LoadListener = std::move(l);
        }
        void Load() override { Loads++; }
        void SetInteractionListener(std::shared_ptr<Ads::IRewardVideoInteractionListener> l) override {
            Interaction = std::move(l);
        }
        void Show() override { Shows++; }
        void Dispose() override { Disposed = true; }

        std::shared_ptr<Ads::IRewardVideoAdLoadListener> LoadListener;
        std::shared_ptr<Ads::IRewardVideoInteractionListener> Interaction;
        int Loads = 0, Shows = 0;
        bool Disposed = false;
    };

    // Every config is appended because the manager may initialise more than once, and the tests
    // count the calls. Initialized stays as it was: only a test flips it, so the wait for the SDK
    // lasts exactly as long as the test chooses.
    void Init(const Ads::AdConfig& config, std::shared_ptr<Ads::ICustomController> controller) override {
        Configs.push_back(config);
        Controller = std::move(controller);
    }
    bool IsInitialized() const override { return Initialized; }
    void RequestPermissionIfNecessary() override { PermissionRequests++; }
    std::shared_ptr<Ads::IRewardVideoAd> CreateRewardVideoAd(const Ads::AdRequest& request) override {
        Requests.push_back(request);
        // The vector shares ownership with the manager, so a test can still inspect the ad and
        // reach its listeners after the manager has gone.
        Ads.push_back(std::make_shared<Ad>());
        return Ads.back();
    }
    // Each upload replaces the previous one, and the callback is dropped without being called.
    void UploadUserActions(std::vector<Ads::UserAction> actions,
                           std::shared_ptr<Ads::IUserActionCallback>) override {
        Uploaded = std::move(actions);
    }

    bool Initialized = false;
    std::vector<Ads::AdConfig> Configs;
    std::shared_ptr<Ads::ICustomController> Controller;
    int PermissionRequests = 0;
    std::vector<Ads::AdRequest> Requests;
    // The member has the same name as the namespace alias. Name lookup before `::` ignores data
    // members, so `Ads::AdRequest` inside this class still means the namespace.
    std::vector<std::shared_ptr<Ad>> Ads;
    std::vector<Ads::UserAction> Uploaded;
};

class RewardAdMgrTest : public EngineFixture {
protected:
    void SetUp() override {
        _settings.ClientId = "abcdefghij01234567";
        _settings.MediaId = "1234567";
        _settings.MediaKey = std::string(64, 'k');
        _settings.Channel = "local-store";
        _settings.SpaceId = "7654321";
    }
    // The manager as the scene sets it up: counter 7, its label and its play button.
    RewardAdMgr& Make(Ads::IAdSdk& sdk) {
        Engine::UI::Canvas& canvas = Objects::CreateCanvas("Canvas");
        _label = &Objects::CreateText("AdKey", canvas.GetRectTransform(), "");
        _button = &Objects::CreateButton("Play", canvas.GetRectTransform(), "Play", "");
        // This listener is there before the manager wakes, so a test can tell whether waking
        // clears the button's earlier listeners or merely adds to them.
        _button->onClick.AddListener([] { Engine::Log::Info("a stale listener"); });
        Engine::GameObject& object = Engine::GameObject::Create("Rewards");
        // The object is inactive while the component is added, so the manager does not wake before
        // its counter, label and button are assigned below.
        object.SetActive(false);
        auto& manager = object.AddComponent<RewardAdMgr>(sdk, _settings);
        manager.AdKey = 7;
        manager.text_Adkey = _label;
        manager.playRewardVideoButton = _button;
        object.SetActive(true);  // wakes
        return manager;
    }

    // Runs one frame's steps in order: updates, routines, late updates, then the removal of
    // destroyed objects. The tests count on a single call to resume a waiting load, to run
    // listener calls queued for the main thread and to complete an Engine::Destroy.
    static void Frame() {
        Engine::World& world = Engine::World::Get();
        world.RunUpdate();
        world.RunRoutines();
        world.RunLateUpdate();
        world.FlushDestroyed();
    }

    Services::Platform::PlatformSettings _settings;
    Engine::UI::Text* _label = nullptr;
    Engine::UI::Button* _button = nullptr;
};

TEST_F(RewardAdMgrTest, WakingConfiguresTheSdkShowsTheCounterAndTakesOverThePlayButton) {
    ScriptedAdSdk sdk;
    Engine::LogCapture log;
    Make(sdk);
    // Only a lower bound, because the load may initialise the SDK again while it waits; the checks
    // below look at the first config alone.
    ASSERT_GE(sdk.Configs.size(), 1u);
    const Ads::AdConfig& config = sdk.Configs[0];
    EXPECT_EQ(config.MediaId, "1234567");
    EXPECT_EQ(config.MediaName, "Brindlefort");
    EXPECT_EQ(config.MediaKey, _settings.MediaKey);
    EXPECT_TRUE(config.EnableDebugLog);
    EXPECT_EQ(config.MediaVersion, "1");
    EXPECT_EQ(config.Channel, "local-store");
    EXPECT_EQ(config.ClientId, "abcdefghij01234567");
    EXPECT_EQ(sdk.PermissionRequests, 0);  // not initialised yet
    EXPECT_EQ(_label->GetText(), "7");
    _button->onClick.Invoke();
    EXPECT_FALSE(log.Contains("a stale listener"));
}

TEST_F(RewardAdMgrTest, PlayDoesNothingBeforeInitialisationAndLogsUntilTheVideoObjectExists) {
    ScriptedAdSdk sdk;
    Engine::LogCapture log;
    RewardAdMgr& manager = Make(sdk);
    Frame();
    manager.PlayRewardVideoAd();
    // Other log lines are tolerated here; what must be absent is the error about the video not
    // being loaded.
    EXPECT_TRUE(log.Lines().empty() || !log.Contains("未加载好视频"));
    EXPECT_TRUE(sdk.Requests.empty());

    // Initialised, but the load step has not run since: no video object yet.
    sdk.Initialized = true;
    manager.PlayRewardVideoAd();
    // The capture has been running since before the manager was made, so comparing the whole list
    // also proves that the earlier, uninitialised call logged no error.
    ASSERT_EQ(log.Texts(Engine::LogLevel::Error),
              std::vector<std::string>{"[Orvik::AD] 未加载好视频,无法播放!"});

    Frame();  // the load resumes
    ASSERT_EQ(sdk.Requests.size(), 1u);
    const Ads::AdRequest& request = sdk.Requests[0];
    EXPECT_EQ(request.SpaceId, "7654321");
    EXPECT_EQ(request.Extra, "{}");
    EXPECT_EQ(request.RewardName, "quillmark_android_02");
    EXPECT_EQ(request.RewardCount, 9);
    EXPECT_EQ(request.UserId, "123");
    EXPECT_EQ(sdk.Configs.size(), 2u);  // the load initialised again while it waited
    EXPECT_EQ(sdk.Ads[0]->Loads, 1);
    ASSERT_TRUE(sdk.Ads[0]->LoadListener);

    manager.PlayRewardVideoAd();
    manager.PlayRewardVideoAd();  // the same video object again
    EXPECT_EQ(sdk.Ads[0]->Shows, 2);
    EXPECT_EQ(sdk.Requests.size(), 1u);
}

TEST_F(RewardAdMgrTest, ListenerCallsFromTheSdkThreadLandOnTheMainThread) {
    ScriptedAdSdk sdk;
    // Set before Make, so the load has nothing to wait for and the ad exists as soon as the
    // manager wakes, without a Frame.
    sdk.Initialized = true;
    Engine::LogCapture log;
    RewardAdMgr& manager = Make(sdk);
    ASSERT_EQ(sdk.Ads.size(), 1u);
    manager.PlayRewardVideoAd();
    auto load = sdk.Ads[0]->LoadListener;
    auto interaction = sdk.Ads[0]->Interaction;
    ASSERT_TRUE(load && interaction);

    std::thread sdkThread([&] {
        load->OnError(5, std::nullopt);
        // Holds both brace and percent placeholders: the message must reach the log verbatim, not
        // be treated as a format string. The nullopt above must come out as NULL.
        load->OnError(7, std::string("{0} {1} %s"));
        interaction->OnAdShow();
        interaction->OnAdClick();
        interaction->OnVideoComplete();
        interaction->OnRewardVerify(true, 9, "quillmark_android_02", 0, "");
        interaction->OnVideoComplete();
        interaction->OnSkippedVideo();
        interaction->OnVideoError();
        interaction->OnAdClose();
    });
    // After the join every listener call has returned, so the checks below read the counter and
    // the log without a race, and the next Frame finds all the calls already queued.
    sdkThread.join();
    EXPECT_EQ(manager.AdKey, 7) << "nothing changes off the main thread";
    EXPECT_TRUE(log.Lines().empty());

    Frame();
    // The counter began at 7 and two videos completed, so 9 is expected, with one coin line for
    // each completion.
    EXPECT_EQ(manager.AdKey, 9);
    EXPECT_EQ(_label->GetText(), "9");
    // Both lists are compared whole and in call order. A click is logged at error level, while
    // show, reward verification, skip, video error and close add no error or info line.
    EXPECT_EQ(
        log.Texts(Engine::LogLevel::Error),
        (std::vector<std::string>{"加载激励视频错误! 错误 code: 5 message: NULL",
                                  "加载激励视频错误! 错误 code: 7 message: {0} {1} %s", "激励视频 点击"}));
    EXPECT_EQ(log.Texts(Engine::LogLevel::Info), (std::vector<std::string>{"开始增加金币", "开始增加金币"}));
}

TEST_F(RewardAdMgrTest, AListenerOutlivingItsManagerDoesNothing) {
    ScriptedAdSdk sdk;
    sdk.Initialized = true;
    RewardAdMgr& manager = Make(sdk);
    manager.PlayRewardVideoAd();
    auto interaction = sdk.Ads[0]->Interaction;
    // Capturing starts only now, so the log holds nothing from the waking or the play.
    Engine::LogCapture log;
    // The object goes when the Frame below flushes destroyed objects, so `manager` must not be
    // used after it. The local shared_ptr keeps the listener itself alive.
    Engine::Destroy(manager.GetGameObject());
    Frame();
    std::thread late([&] { interaction->OnVideoComplete(); });  // on the SDK's thread
    late.join();
    interaction->OnVideoComplete();  // on the main thread
    // Without this frame, a call that had been queued for the main thread would never run and the
    // check below would pass for the wrong reason.
    Frame();
    EXPECT_FALSE(log.Contains("开始增加金币"));
}

TEST_F(RewardAdMgrTest, UserActionsCarryTheirAmountsWinStatusesAndFreshUtcMilliseconds) {
    ScriptedAdSdk sdk;
    RewardAdMgr& manager = Make(sdk);
    using namespace std::chrono;
    const auto now = [] {
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
    // Clock readings on both sides of the call bound the timestamps, so a fixed or cached time, or
    // one in other units, falls outside the range.
    const std::int64_t before = now();
    manager.OnClickUserActionButton();
    const std::int64_t after = now();
    ASSERT_EQ(sdk.Uploaded.size(), 3u);
    const int amounts[] = {0, 1000, 2000};
    const int wins[] = {0, 1, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sdk.Uploaded[i].ActionType, i);
        EXPECT_EQ(sdk.Uploaded[i].Amount, amounts[i]);
        EXPECT_EQ(sdk.Uploaded[i].WinStatus, wins[i]);
        EXPECT_GE(sdk.Uploaded[i].ActionTime, before);
        EXPECT_LE(sdk.Uploaded[i].ActionTime, after);
        if (i > 0) {
            // Equal times are allowed, since several actions can be stamped within the same
            // millisecond.
            EXPECT_GE(sdk.Uploaded[i].ActionTime, sdk.Uploaded[i - 1].ActionTime);
        }
    }
}

TEST_F(RewardAdMgrTest, TheCustomControllerRefusesEveryQuestionAndTheSdkCollectsNothing) {
    ScriptedAdSdk scripted;
    Make(scripted);
    ASSERT_TRUE(scripted.Controller);
    Ads::ICustomController& controller = *scripted.Controller;
    for (int asked = 0; asked < 2; ++asked) {  // every time it is asked
        EXPECT_FALSE(controller.CanUseLocation());
        EXPECT_FALSE(controller.GetLocation().has_value());
        EXPECT_FALSE(controller.CanUsePhoneState());
        EXPECT_EQ(controller.GetDevImei(), "");
        EXPECT_FALSE(controller.CanUseWifiState());
        EXPECT_FALSE(controller.CanUseWriteExternal());
        EXPECT_FALSE(controller.GetDevOaid().has_value());
        EXPECT_FALSE(controller.Alist());
        EXPECT_FALSE(controller.CanUseAndroidId());
        EXPECT_FALSE(controller.ProvideCustomer().has_value());
    }

    Services::Platform::LocalBackendSettings quick;
    // No start-up delay, so the wait below ends as soon as the work is done; its 30 seconds are
    // only an upper limit for a slow machine.
    quick.AdInitDelayMs = 0;
    Ads::LocalAdSdk local(quick);
    // The local SDK is given the manager's own controller, so the refusals are tested through code
    // that consults them. The blank config is enough, as only the controller matters here.
    local.Init(Ads::AdConfig{}, scripted.Controller);
    ASSERT_TRUE(local.WaitUntilIdle(std::chrono::seconds(30)));
    ASSERT_TRUE(local.IsInitialized());
    local.RequestPermissionIfNecessary();
    // Checked after an explicit permission request, so neither initialising nor asking may collect
    // data or show a prompt.
    EXPECT_FALSE(local.Collected().Any());
    EXPECT_EQ(local.PermissionPrompts(), 0);
}

}  // namespace
