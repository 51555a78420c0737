#pragma once
// The platform scene: the store platform's account login (login and logout buttons) and the
// rewarded-video panel (play button, the AdKey counter, the user-action button), with the SDKs
// it talks to. Its tunables (the counter's starting value) are in assets/Scenes/Platform.json.

#include <memory>

#include "services/account/AccountSdk.h"
#include "services/ads/AdSdk.h"
#include "services/platform/PlatformSettings.h"

namespace Engine {
class Scene;
}

namespace Services::Scene {

// The run's SDKs and their settings; the scene's behaviours hold references into it, so it
// outlives every platform scene built from it.
struct PlatformServices {
    Platform::PlatformSettings Settings;
    std::unique_ptr<Account::IAccountSdk> Account;
    std::unique_ptr<Ads::IAdSdk> Ads;
};

// The local backends, as the settings' LocalBackendSettings describe them.
std::unique_ptr<PlatformServices> MakeLocalPlatformServices(Platform::PlatformSettings settings);

void BuildPlatformScene(Engine::Scene& scene, PlatformServices& services);

}  // namespace Services::Scene
