/*
 * Plays the part of a rewarded-video ad SDK on the local machine, with delays and load failures
 * taken from the backend settings. The SDK object owns one worker and shares it with each ad it
 * creates. An ad posts a delayed load job, then opens the video player and turns the player's
 * events into listener calls posted to that worker. Ad state and listeners sit behind the ad's
 * lock, while the player handle stays with the main thread. Init has to run, and its delay pass,
 * before permission prompts count, but creating and loading ads does not wait for it.
 */
#include "services/ads/LocalAdSdk.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "services/ads/AdVideoPlayer.h"
#include "services/ads/AdWorker.h"

namespace Services::Ads {

namespace {

using std::chrono::milliseconds;

// One rewarded video. Its state is shared between the main thread (load, show, dispose) and the
// SDK's thread (the listener calls), so it is guarded by a lock; listeners are called unlocked.
class LocalRewardVideoAd : public IRewardVideoAd, public std::enable_shared_from_this<LocalRewardVideoAd> {
public:
    LocalRewardVideoAd(std::shared_ptr<AdWorker> worker, const Platform::LocalBackendSettings& settings,
                       AdRequest request)
        : _worker(std::move(worker)), _settings(settings), _request(std::move(request)) {}

    void SetLoadListener(std::shared_ptr<IRewardVideoAdLoadListener> listener) override {
        std::lock_guard lock(_mutex);
        _loadListener = std::move(listener);
    }

    void SetInteractionListener(std::shared_ptr<IRewardVideoInteractionListener> listener) override {
        std::lock_guard lock(_mutex);
        _interactionListener = std::move(listener);
    }

    void Load() override {
        {
            std::lock_guard lock(_mutex);
            // Only a new or failed ad starts loading, so a repeated call while loading or once
            // loaded posts no second job, and a failed ad can be tried again.
            if (_state != State::Created && _state != State::Failed) return;
            _state = State::Loading;
        }
        // The job holds a strong reference, so the ad lives until its load has finished even if
        // the caller lets go of it.
        _worker->Post(milliseconds(_settings.AdLoadDelayMs),
                      [self = shared_from_this()] { self->FinishLoad(); });
    }

    void Show() override {
        std::shared_ptr<IRewardVideoInteractionListener> listener;
        bool loaded = false;
        {
            std::lock_guard lock(_mutex);
            if (_state == State::Disposed) return;
            listener = _interactionListener;
            loaded = _state == State::Loaded;
        }
        if (_player) return;  // already on screen
        if (!loaded) {
            // The error also goes through the worker, so the listener is never called from inside
            // Show.
            Call([](IRewardVideoInteractionListener& l) { l.OnVideoError(); });
            return;
        }
        // The player gets a weak reference and so does not keep the ad alive; events after the ad
        // is freed are dropped. Shown is raised before Open returns, while _player is still unset,
        // so event handling must not rely on it.
        _player = AdVideoPlayer::Open(_settings.AdVideoSeconds, [weak = weak_from_this()](VideoEvent event) {
            if (auto self = weak.lock()) self->OnPlayerEvent(event);
        });
    }

    void Dispose() override {
        {
            std::lock_guard lock(_mutex);
            // Jobs still queued check for this state under the same lock and return without
            // calling a listener.
            _state = State::Disposed;
            _loadListener.reset();
            _interactionListener.reset();
        }
        if (_player) Engine::Destroy(_player->GetGameObject());
    }

private:
    // Created goes to Loading, then to Loaded or Failed; Failed may return to Loading. Showing
    // leaves the ad Loaded, so it can be shown again once its player is gone. Disposed can follow
    // any state and is final.
    enum class State { Created, Loading, Loaded, Failed, Disposed };

    void FinishLoad() {
        std::shared_ptr<IRewardVideoAdLoadListener> listener;
        {
            std::lock_guard lock(_mutex);
            if (_state != State::Loading) return;
            // The state is settled before the listener hears of it, so a listener that calls Load
            // from OnError finds Failed and starts a new attempt.
            _state = _settings.AdLoadErrorCode ? State::Failed : State::Loaded;
            listener = _loadListener;
        }
        if (!listener) return;
        if (_settings.AdLoadErrorCode) {
            listener->OnError(*_settings.AdLoadErrorCode, _settings.AdLoadErrorMessage);
            return;
        }
        listener->OnRewardVideoAdLoad();
        listener->OnRewardVideoAdCached();
    }

    // Main thread: the player's events become listener calls on the SDK's thread.
    void OnPlayerEvent(VideoEvent event) {
        switch (event) {
            case VideoEvent::Shown:
                Call([](IRewardVideoInteractionListener& l) { l.OnAdShow(); });
                break;
            case VideoEvent::Clicked:
                Call([](IRewardVideoInteractionListener& l) { l.OnAdClick(); });
                break;
            case VideoEvent::Completed:
                // Both calls share one job, so nothing else on the worker comes between them. A
                // request with RewardCount 3 and RewardName "coin" ends in OnRewardVerify(true, 3,
                // "coin", 0, "").
                Call([request = _request](IRewardVideoInteractionListener& l) {
                    l.OnVideoComplete();
                    l.OnRewardVerify(true, request.RewardCount, request.RewardName, 0, "");
                });
                break;
            case VideoEvent::Skipped:
                Call([](IRewardVideoInteractionListener& l) { l.OnSkippedVideo(); });
                break;
            case VideoEvent::Closed:
                Call([](IRewardVideoInteractionListener& l) { l.OnAdClose(); });
                break;
        }
    }

    // Calls the interaction listener on the SDK's thread, unless the ad was disposed by then.
    template <class F>
    void Call(F call) {
        // Jobs due at the same instant run by sequence number, so events reach the listener in the
        // order they were raised. The listener is copied under the lock and called after its
        // release, so it may call back into the ad without deadlock.
        _worker->Post(milliseconds(0), [self = shared_from_this(), call] {
            std::shared_ptr<IRewardVideoInteractionListener> listener;
            {
                std::lock_guard lock(self->_mutex);
                if (self->_state == State::Disposed) return;
                listener = self->_interactionListener;
            }
            if (listener) call(*listener);
        });
    }

    std::shared_ptr<AdWorker> _worker;
    Platform::LocalBackendSettings _settings;
    AdRequest _request;
    std::mutex _mutex;
    State _state = State::Created;
    std::shared_ptr<IRewardVideoAdLoadListener> _loadListener;
    std::shared_ptr<IRewardVideoInteractionListener> _interactionListener;
    // Main thread only. The ad may be freed on the SDK's thread, so it never touches the scene
    // on its own: Dispose closes the player.
    Engine::Handle<AdVideoPlayer> _player;
};

}  // namespace

LocalAdSdk::LocalAdSdk(const Platform::LocalBackendSettings& settings)
    : _settings(settings), _worker(std::make_shared<AdWorker>()) {}

// Stopping here ends the worker before the members go, which the init job needs because it
// captures a bare this. Ads that outlive the SDK keep the worker object, but it ignores their
// later posts.
LocalAdSdk::~LocalAdSdk() { _worker->Stop(); }

void LocalAdSdk::Init(const AdConfig& config, std::shared_ptr<ICustomController> controller) {
    _initCalls++;
    if (_initStarted) return;
    _initStarted = true;
    _debugLog = config.EnableDebugLog;
    _controller = std::move(controller);
    // Only whether a value was given is kept, never the value itself. Location is fetched only
    // after permission, whereas the Imei, Oaid and customer getters are called regardless. Without
    // a controller every flag stays false.
    if (_controller) {
        // What a real SDK would read off the device, had it been let.
        _collected.Location = _controller->CanUseLocation() && _controller->GetLocation().has_value();
        _collected.PhoneState = _controller->CanUsePhoneState();
        _collected.Imei = !_controller->GetDevImei().empty();
        _collected.WifiState = _controller->CanUseWifiState();
        _collected.WriteExternal = _controller->CanUseWriteExternal();
        _collected.Oaid = _controller->GetDevOaid().has_value();
        _collected.AppList = _controller->Alist();
        _collected.AndroidId = _controller->CanUseAndroidId();
        _collected.Customer = _controller->ProvideCustomer().has_value();
    }
    // The ids and the key are the game's secrets with the platform: never in the log.
    if (_debugLog)
        Engine::Log::Info("[LocalAd] initialising \"" + config.MediaName + "\" version " +
                          config.MediaVersion +
                          (config.MediaId.empty() || config.MediaKey.empty() ? " without its media id or key"
                                                                             : " (media id and key given)"));
    // The flag is atomic because the worker sets it while other threads may read it.
    _worker->Post(milliseconds(_settings.AdInitDelayMs), [this] { _initialized = true; });
}

void LocalAdSdk::RequestPermissionIfNecessary() {
    if (!_initialized) return;
    // A prompt is only needed for what the controller allows the SDK to use.
    if (_collected.Location || _collected.PhoneState || _collected.WriteExternal) _permissionPrompts++;
}

std::shared_ptr<IRewardVideoAd> LocalAdSdk::CreateRewardVideoAd(const AdRequest& request) {
    _requests.push_back(request);
    if (_debugLog)
        Engine::Log::Info("[LocalAd] rewarded video requested (reward \"" + request.RewardName + "\")");
    // Shared ownership is required, since the ad calls shared_from_this when it posts work.
    return std::make_shared<LocalRewardVideoAd>(_worker, _settings, request);
}

void LocalAdSdk::UploadUserActions(std::vector<UserAction> actions,
                                   std::shared_ptr<IUserActionCallback> callback) {
    {
        std::lock_guard lock(_uploadedMutex);
        _uploaded.insert(_uploaded.end(), actions.begin(), actions.end());
    }
    // The actions are already recorded by now; only the answer is delayed, by a quarter of the
    // load delay in whole milliseconds, so 250 gives 62.
    _worker->Post(milliseconds(_settings.AdLoadDelayMs / 4), [callback] {
        if (callback) callback->OnSuccess();
    });
}

std::vector<UserAction> LocalAdSdk::UploadedActions() const {
    std::lock_guard lock(_uploadedMutex);
    return _uploaded;
}

bool LocalAdSdk::IsSdkThread() const { return _worker->IsWorkerThread(); }

bool LocalAdSdk::WaitUntilIdle(std::chrono::milliseconds limit) const {
    // Jobs not yet due count as queued: with a load pending for 800 ms, a limit of 500 ms returns
    // false.
    return _worker->WaitUntilIdle(limit);
}

}  // namespace Services::Ads
