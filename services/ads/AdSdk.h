#pragma once
// The rewarded-video advertising SDK as the game calls it: configure and initialise it with a
// custom controller (which says what the SDK may collect on the device), ask for permissions,
// make a rewarded-video ad from a request, load and show it with listeners, upload user actions.
//
// Listeners may be called on the SDK's own thread: a listener that touches the scene has to
// move that work to the main thread itself.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Services::Ads {

struct AdConfig {
    std::string MediaId;    // the game's media id (a deployment setting)
    std::string MediaName;  // the game's display title
    std::string MediaKey;   // the game's media key (a deployment setting)
    bool EnableDebugLog = false;
    std::string MediaVersion;
    std::string Channel;   // the store channel (a deployment setting)
    std::string ClientId;  // the game's account client id (a deployment setting)
};

struct DeviceLocation {
    double Latitude = 0;
    double Longitude = 0;
};

// The SDK asks, every time it wants something from the device.
class ICustomController {
public:
    virtual ~ICustomController() = default;
    virtual bool CanUseLocation() = 0;
    virtual std::optional<DeviceLocation> GetLocation() = 0;
    virtual bool CanUsePhoneState() = 0;
    virtual std::string GetDevImei() = 0;
    virtual bool CanUseWifiState() = 0;
    virtual bool CanUseWriteExternal() = 0;
    virtual std::optional<std::string> GetDevOaid() = 0;
    virtual bool Alist() = 0;  // may the installed-app list be read
    virtual bool CanUseAndroidId() = 0;
    virtual std::optional<std::string> ProvideCustomer() = 0;
};

struct AdRequest {
    std::string SpaceId;  // the ad space (a deployment setting)
    std::string Extra;    // free data passed through to the reward check
    std::string RewardName;
    int RewardCount = 0;
    std::string UserId;
};

class IRewardVideoAdLoadListener {
public:
    virtual ~IRewardVideoAdLoadListener() = default;
    // The message may be absent.
    virtual void OnError(int code, const std::optional<std::string>& message) = 0;
    virtual void OnRewardVideoAdLoad() = 0;    // the ad's data arrived
    virtual void OnRewardVideoAdCached() = 0;  // the video itself is ready to play
};

class IRewardVideoInteractionListener {
public:
    virtual ~IRewardVideoInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    virtual void OnVideoError() = 0;
    virtual void OnRewardVerify(bool verified, int amount, const std::string& name, int code,
                                const std::string& message) = 0;
    virtual void OnSkippedVideo() = 0;
};

class IRewardVideoAd {
public:
    virtual ~IRewardVideoAd() = default;
    virtual void SetLoadListener(std::shared_ptr<IRewardVideoAdLoadListener> listener) = 0;
    virtual void Load() = 0;
    virtual void SetInteractionListener(std::shared_ptr<IRewardVideoInteractionListener> listener) = 0;
    // Shows the video full screen; what happens while it is not loaded yet is the SDK's call.
    virtual void Show() = 0;
    // Lets go of the ad: nothing more is called on its listeners.
    virtual void Dispose() = 0;
};

struct UserAction {
    std::int64_t ActionTime = 0;  // UTC milliseconds since 1970-01-01
    int ActionType = 0;
    int Amount = 0;
    int WinStatus = 0;
};

class IUserActionCallback {
public:
    virtual ~IUserActionCallback() = default;
    virtual void OnSuccess() = 0;
    virtual void OnError(int code, const std::optional<std::string>& message) = 0;
};

class IAdSdk {
public:
    virtual ~IAdSdk() = default;
    // Starts initialising; IsInitialized turns true when it is done. A second call while the
    // first is under way, or after it, changes nothing.
    virtual void Init(const AdConfig& config, std::shared_ptr<ICustomController> controller) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void RequestPermissionIfNecessary() = 0;
    virtual std::shared_ptr<IRewardVideoAd> CreateRewardVideoAd(const AdRequest& request) = 0;
    virtual void UploadUserActions(std::vector<UserAction> actions,
                                   std::shared_ptr<IUserActionCallback> callback) = 0;
};

}  // namespace Services::Ads
