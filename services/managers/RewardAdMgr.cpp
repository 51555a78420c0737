/*
 * Loads a rewarded video when the manager wakes, shows it on a button click and adds one to AdKey
 * when it completes. LoadRoutine waits frame by frame for the SDK to initialise, then creates the
 * ad object that PlayRewardVideoAd needs. Listener callbacks with work to do pass it to
 * OnMainThread, which runs it at once on the waking thread or leaves it in _inbox for Update to
 * drain.
 */
#include "services/managers/RewardAdMgr.h"

#include <chrono>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Services::Managers {

// A default id matches no running thread, so OnMainThread queues its work until Awake sets this.
// Static, so all managers share it.
std::thread::id RewardAdMgr::mainThreadId;

namespace {

// The game's display title and version, as the ad platform lists it.
constexpr const char* kMediaName = "Brindlefort";
constexpr const char* kMediaVersion = "1";

// Counts from the Unix epoch, with the fraction of a millisecond cut off.
std::int64_t UtcMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

RewardAdMgr::RewardAdMgr(Ads::IAdSdk& sdk, const Platform::PlatformSettings& settings)
    : _sdk(sdk), _settings(settings) {}

void RewardAdMgr::Awake() {
    // Set before Init hands the SDK any object, because OnMainThread compares against it.
    mainThreadId = std::this_thread::get_id();
    Init();
    RequestPermission();
    LoadRewardVideoAd();
    ShowAdKey();
    if (Engine::UI::Button* button = playRewardVideoButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { PlayRewardVideoAd(); });
    }
}

void RewardAdMgr::Update() { _inbox->RunPending(); }

// Listeners share ownership of _inbox, so one that outlives the manager can still post to a live
// queue.
void RewardAdMgr::OnDestroy() { _inbox->Clear(); }

void RewardAdMgr::Init() {
    Ads::AdConfig config;
    config.MediaId = _settings.MediaId;
    config.MediaName = kMediaName;
    config.MediaKey = _settings.MediaKey;
    config.EnableDebugLog = true;
    config.MediaVersion = kMediaVersion;
    config.Channel = _settings.Channel;
    config.ClientId = _settings.ClientId;
    _sdk.Init(config, std::make_shared<FormalCustomControllerWrapper>(*this));
}

void RewardAdMgr::RequestPermission() {
    // A call made while the SDK is still initialising asks for nothing.
    if (_sdk.IsInitialized()) _sdk.RequestPermissionIfNecessary();
}

void RewardAdMgr::LoadRewardVideoAd() { StartRoutine(LoadRoutine()); }

Engine::Routine RewardAdMgr::LoadRoutine() {
    if (!_sdk.IsInitialized()) {
        Init();
        while (!_sdk.IsInitialized()) co_await Engine::NextFrame();
    }
    // A repeated load releases the previous ad before replacing it.
    if (_rewardAd) {
        _rewardAd->Dispose();
        _rewardAd.reset();
    }
    Ads::AdRequest request;
    request.SpaceId = _settings.SpaceId;
    request.Extra = "{}";
    request.RewardName = "quillmark_android_02";
    request.RewardCount = 9;
    request.UserId = "123";
    _rewardAd = _sdk.CreateRewardVideoAd(request);
    // Attached before Load so that a failure has a listener to report to.
    _rewardAd->SetLoadListener(std::make_shared<RewardVideoAdLoadListener>(*this));
    _rewardAd->Load();
}

void RewardAdMgr::PlayRewardVideoAd() {
    if (!_sdk.IsInitialized()) return;
    // Tests for an ad object, not a loaded video: _rewardAd is set before its loading ends.
    if (!_rewardAd) {
        Engine::Log::Error("[Orvik::AD] 未加载好视频,无法播放!");
        return;
    }
    _rewardAd->SetInteractionListener(std::make_shared<RewardVideoInteractionListener>(*this));
    _rewardAd->Show();
}

void RewardAdMgr::OnClickUserActionButton() {
    std::vector<Ads::UserAction> actions;
    // Type 1 gives Amount 1000 and WinStatus 1; type 2 gives 2000 and 0.
    for (int type = 0; type < 3; ++type) {
        Ads::UserAction action;
        action.ActionTime = UtcMilliseconds();
        action.ActionType = type;
        action.Amount = type * 1000;
        action.WinStatus = type % 2;
        actions.push_back(action);
    }
    _sdk.UploadUserActions(std::move(actions), std::make_shared<CustomUserAction>(*this));
}

void RewardAdMgr::ShowAdKey() {
    if (Engine::UI::Text* label = text_Adkey.Get()) label->SetText(std::to_string(AdKey));
}

void RewardAdMgr::OnMainThread(const Engine::Handle<RewardAdMgr>& manager,
                               const std::shared_ptr<Platform::CrossThreadQueue>& inbox,
                               std::function<void(RewardAdMgr&)> work) {
    if (std::this_thread::get_id() == mainThreadId) {
        if (RewardAdMgr* live = manager.Get()) work(*live);
        return;
    }
    // The handle is resolved when the queue drains, since the manager may be destroyed between
    // posting and running.
    inbox->Post([manager, work = std::move(work)] {
        if (RewardAdMgr* live = manager.Get()) work(*live);
    });
}

void RewardAdMgr::RewardVideoAdLoadListener::OnError(int code, const std::optional<std::string>& message) {
    // Our log writes the text as it is: braces in the SDK's message cannot act as a format.
    std::string line =
        "加载激励视频错误! 错误 code: " + std::to_string(code) + " message: " + message.value_or("NULL");
    // The finished line moves into the closure, so nothing refers to the SDK's message once this
    // returns. An absent message prints as NULL.
    OnMainThread(example, _inbox, [line = std::move(line)](RewardAdMgr&) { Engine::Log::Error(line); });
}

// The count rises here, not in OnRewardVerify, and by 1 whatever RewardCount was requested: AdKey
// 3 becomes 4.
void RewardAdMgr::RewardVideoInteractionListener::OnVideoComplete() {
    OnMainThread(example, _inbox, [](RewardAdMgr& manager) {
        Engine::Log::Info("开始增加金币");
        manager.AdKey += 1;
        manager.ShowAdKey();
    });
}

void RewardAdMgr::RewardVideoInteractionListener::OnAdClick() {
    OnMainThread(example, _inbox, [](RewardAdMgr&) { Engine::Log::Error("激励视频 点击"); });
}

}  // namespace Services::Managers
