#pragma once
// The local stand-in for the rewarded-video SDK. It behaves as the real ones do: it initialises
// after a delay, loads a video after a delay or fails with a code and message, shows the video
// full screen (AdVideoPlayer) and calls every listener in the order a real SDK does, on a thread
// of its own:
//   load     OnRewardVideoAdLoad, OnRewardVideoAdCached        (or OnError(code, message))
//   show     OnAdShow, [OnAdClick...], OnVideoComplete, OnRewardVerify, OnAdClose
//            or OnAdShow, [OnAdClick...], OnSkippedVideo, OnAdClose
//            or OnVideoError when the video is not loaded (yet)
// It asks the custom controller what it may collect when it initialises, and keeps the answers
// and the uploaded user actions for whoever wants to check them.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "services/ads/AdSdk.h"
#include "services/platform/PlatformSettings.h"

namespace Services::Ads {

class AdWorker;

// What the controller let the SDK collect at initialisation.
struct CollectedDeviceData {
    bool Location = false;
    bool PhoneState = false;
    bool Imei = false;
    bool WifiState = false;
    bool WriteExternal = false;
    bool Oaid = false;
    bool AppList = false;
    bool AndroidId = false;
    bool Customer = false;
    bool Any() const {
        return Location || PhoneState || Imei || WifiState || WriteExternal || Oaid || AppList || AndroidId ||
               Customer;
    }
};

class LocalAdSdk : public IAdSdk {
public:
    explicit LocalAdSdk(const Platform::LocalBackendSettings& settings);
    ~LocalAdSdk() override;

    void Init(const AdConfig& config, std::shared_ptr<ICustomController> controller) override;
    bool IsInitialized() const override { return _initialized; }
    void RequestPermissionIfNecessary() override;
    std::shared_ptr<IRewardVideoAd> CreateRewardVideoAd(const AdRequest& request) override;
    void UploadUserActions(std::vector<UserAction> actions,
                           std::shared_ptr<IUserActionCallback> callback) override;

    int InitCalls() const { return _initCalls; }
    int PermissionPrompts() const { return _permissionPrompts; }
    CollectedDeviceData Collected() const { return _collected; }
    std::vector<UserAction> UploadedActions() const;
    std::vector<AdRequest> Requests() const { return _requests; }
    // Whether the calling thread is the SDK's own.
    bool IsSdkThread() const;
    // Waits until the SDK's thread has nothing queued or running: every listener call that what
    // was asked so far leads to has been made. False when `limit` passed first. Not on the SDK's
    // thread.
    bool WaitUntilIdle(std::chrono::milliseconds limit) const;

private:
    Platform::LocalBackendSettings _settings;
    std::shared_ptr<AdWorker> _worker;
    std::atomic<bool> _initialized = false;
    bool _initStarted = false;
    int _initCalls = 0;
    int _permissionPrompts = 0;
    bool _debugLog = false;
    std::shared_ptr<ICustomController> _controller;
    CollectedDeviceData _collected;
    std::vector<AdRequest> _requests;
    mutable std::mutex _uploadedMutex;
    std::vector<UserAction> _uploaded;
};

}  // namespace Services::Ads
