#pragma once
// The rewarded video of the platform scene: initialises the ad SDK when it wakes, loads one
// rewarded video, plays it from its own button and counts the videos watched to the end in
// AdKey, shown in its own label. It touches nothing of the game's progress.
//
// The SDK may call the listeners on a thread of its own; whatever they do to the log, AdKey or
// the label runs on the thread the manager woke on (mainThreadId), drained once per frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "services/ads/AdSdk.h"
#include "services/platform/CrossThreadQueue.h"
#include "services/platform/PlatformSettings.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Services::Managers {

class RewardAdMgr : public Engine::Behaviour {
public:
    RewardAdMgr(Ads::IAdSdk& sdk, const Platform::PlatformSettings& settings);

    // Set in the scene, before the manager wakes.
    std::int32_t AdKey = 0;
    Engine::Handle<Engine::UI::Text> text_Adkey;
    Engine::Handle<Engine::UI::Button> playRewardVideoButton;

    void Init();
    void RequestPermission();
    void LoadRewardVideoAd();
    void PlayRewardVideoAd();
    void OnClickUserActionButton();

    const std::shared_ptr<Ads::IRewardVideoAd>& RewardAd() const { return _rewardAd; }
    Ads::IAdSdk& Sdk() const { return _sdk; }

    class RewardVideoAdLoadListener;
    class RewardVideoInteractionListener;
    class CustomUserAction;
    class FormalCustomControllerWrapper;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine LoadRoutine();
    void ShowAdKey();
    // Runs `work` on this manager on the main thread: now when called there, else at the next
    // frame; not at all once the manager is gone.
    static void OnMainThread(const Engine::Handle<RewardAdMgr>& manager,
                             const std::shared_ptr<Platform::CrossThreadQueue>& inbox,
                             std::function<void(RewardAdMgr&)> work);

    Ads::IAdSdk& _sdk;
    const Platform::PlatformSettings& _settings;
    std::shared_ptr<Ads::IRewardVideoAd> _rewardAd;
    std::shared_ptr<Platform::CrossThreadQueue> _inbox = std::make_shared<Platform::CrossThreadQueue>();

public:
    static std::thread::id mainThreadId;
};

// Each nested listener holds its manager in `example`, by handle: a manager destroyed before
// the SDK calls back reads as gone.
class RewardAdMgr::RewardVideoAdLoadListener : public Ads::IRewardVideoAdLoadListener {
public:
    explicit RewardVideoAdLoadListener(RewardAdMgr& manager) : example(manager), _inbox(manager._inbox) {}
    void OnError(int code, const std::optional<std::string>& message) override;
    void OnRewardVideoAdCached() override {}
    void OnRewardVideoAdLoad() override {}

    Engine::Handle<RewardAdMgr> example;

private:
    std::shared_ptr<Platform::CrossThreadQueue> _inbox;
};

class RewardAdMgr::RewardVideoInteractionListener : public Ads::IRewardVideoInteractionListener {
public:
    explicit RewardVideoInteractionListener(RewardAdMgr& manager)
        : example(manager), _inbox(manager._inbox) {}
    void OnAdShow() override {}
    void OnAdClick() override;
    void OnAdClose() override {}
    void OnVideoComplete() override;
    void OnVideoError() override {}
    void OnRewardVerify(bool, int, const std::string&, int, const std::string&) override {}
    void OnSkippedVideo() override {}

    Engine::Handle<RewardAdMgr> example;

private:
    std::shared_ptr<Platform::CrossThreadQueue> _inbox;
};

class RewardAdMgr::CustomUserAction : public Ads::IUserActionCallback {
public:
    explicit CustomUserAction(RewardAdMgr& manager) : example(manager) {}
    void OnSuccess() override {}
    void OnError(int, const std::optional<std::string>&) override {}

    Engine::Handle<RewardAdMgr> example;
};

// Answers no to every question and withholds every device value.
class RewardAdMgr::FormalCustomControllerWrapper : public Ads::ICustomController {
public:
    explicit FormalCustomControllerWrapper(RewardAdMgr& manager) : example(manager) {}
    bool CanUseLocation() override { return false; }
    std::optional<Ads::DeviceLocation> GetLocation() override { return std::nullopt; }
    bool CanUsePhoneState() override { return false; }
    std::string GetDevImei() override { return ""; }
    bool CanUseWifiState() override { return false; }
    bool CanUseWriteExternal() override { return false; }
    std::optional<std::string> GetDevOaid() override { return std::nullopt; }
    bool Alist() override { return false; }
    bool CanUseAndroidId() override { return false; }
    std::optional<std::string> ProvideCustomer() override { return std::nullopt; }

    Engine::Handle<RewardAdMgr> example;
};

}  // namespace Services::Managers
