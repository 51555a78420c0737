/*
 * Builds the platform screen in code: a canvas holding an account panel and a rewarded-video
 * panel, whose buttons drive two manager components. MakeLocalPlatformServices comes first and
 * yields the SDKs with their settings; BuildPlatformScene then lays out the panels and hands each
 * manager a reference to its SDK and to the shared settings. Button presses reach LoginMgr and
 * RewardAdMgr through listeners or through widget references stored in their fields. The small
 * helpers fix the sizes and colours, so the builder chooses mostly names, texts and positions.
 */
#include "services/scene/PlatformScene.h"

#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/UISystem.h"
#include "services/account/LocalAccountSdk.h"
#include "services/ads/LocalAdSdk.h"
#include "services/managers/LoginMgr.h"
#include "services/managers/RewardAdMgr.h"

namespace Services::Scene {

namespace Objects = Engine::UI::UIObjects;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

constexpr const char* kSceneData = "Scenes/Platform";
const glm::vec4 kInk{0.93f, 0.9f, 0.82f, 1.0f};

std::int32_t ReadStartingAdKey() {
    const Engine::Json::Value data = Engine::Resources::LoadJson(kSceneData);
    auto it = data.find("AdKey");
    // The order of these tests matters: the end check must precede any dereference, and the type
    // check must precede the reads. Reading as long long means 3000000000 is seen as too large
    // instead of being narrowed to 32 bits first. Both 0 and 1000000 pass.
    if (it == data.end() || !it->is_number_integer() || it->get<long long>() < 0 ||
        it->get<long long>() > 1000000)
        throw std::runtime_error(Engine::Resources::AssetPath(kSceneData).string() +
                                 ": /AdKey: must be a whole number from 0 to 1000000");
    return it->get<std::int32_t>();
}

// Returns the button so that the caller can attach a listener in the same expression.
Engine::UI::Button& PanelButton(RectTransform& parent, const char* name, const char* label,
                                glm::vec2 position, const char* sprite = "ButtonOrange") {
    Engine::UI::Button& button = Objects::CreateButton(name, parent, label, sprite, 38);
    RectTransform& rect = *button.GetComponent<RectTransform>();
    rect.SetSize({460, 120});
    rect.SetAnchoredPosition(position);
    return button;
}

Engine::UI::Text& Label(RectTransform& parent, const char* name, const std::string& text, int size,
                        glm::vec2 position, glm::vec2 box = {760, 80}) {
    Engine::UI::Text& label = Objects::CreateText(name, parent, text, size, TextAnchor::MiddleCenter, kInk);
    label.GetRectTransform().SetSize(box);
    label.GetRectTransform().SetAnchoredPosition(position);
    label.SetRaycastTarget(false);
    return label;
}

// Both panels share this size and height. With x at -450 and 450 their centres are 900 apart, so
// 800-wide panels leave a gap of 100.
RectTransform& Panel(RectTransform& root, const char* name, float x) {
    Engine::UI::Image& panel = Objects::CreateImage(name, root, "", {0.16f, 0.2f, 0.27f, 1});
    panel.GetRectTransform().SetSize({800, 640});
    panel.GetRectTransform().SetAnchoredPosition({x, -60});
    return panel.GetRectTransform();
}

}  // namespace

std::unique_ptr<PlatformServices> MakeLocalPlatformServices(Platform::PlatformSettings settings) {
    auto services = std::make_unique<PlatformServices>();
    services->Account = std::make_unique<Account::LocalAccountSdk>(settings.Local.AccountBackend);
    services->Ads = std::make_unique<Ads::LocalAdSdk>(settings.Local);
    // The move has to come last, since both SDK constructors above read settings.Local.
    services->Settings = std::move(settings);
    return services;
}

void BuildPlatformScene(Engine::Scene&, PlatformServices& services) {
    // Read before anything is created, so bad scene data throws without leaving a half-built
    // canvas.
    const std::int32_t startingAdKey = ReadStartingAdKey();
    // The buttons draw with the UI theme's sprites; the first scene of the run loads it.
    Engine::UI::UISystem& ui = Engine::UI::UISystem::Get();
    if (!ui.Sprites().Find("Panel")) ui.LoadTheme();
    Engine::UI::Canvas& canvas = Objects::CreateCanvas("PlatformCanvas");
    RectTransform& root = canvas.GetRectTransform();
    Objects::CreateImage("Backdrop", root, "", {0.08f, 0.1f, 0.14f, 1}).GetRectTransform().Stretch();
    Label(root, "Title", "Brindlefort", 72, {0, 430}, {1200, 110});

    RectTransform& account = Panel(root, "AccountPanel", -450);
    Label(account, "AccountCaption", "平台账号", 48, {0, 240});
    auto& login =
        account.GetGameObject().AddComponent<Managers::LoginMgr>(*services.Account, services.Settings);
    // The capture binds to the component itself, not to the local name, so it stays usable after
    // the builder returns for as long as the component lives.
    PanelButton(account, "ButtonLogin", "登录", {0, 40}).onClick.AddListener([&login] {
        login.LoginAccount();
    });
    PanelButton(account, "ButtonLogout", "退出登录", {0, -120}, "ButtonSlate").onClick.AddListener([&login] {
        login.LogoutAccount();
    });

    RectTransform& ad = Panel(root, "AdPanel", 450);
    Label(ad, "AdCaption", "激励视频", 48, {0, 240});
    Label(ad, "AdKeyCaption", "已看完：", 40, {-120, 130}, {300, 80});
    Engine::UI::Text& counter = Label(ad, "AdKey", "", 64, {120, 130}, {300, 90});
    Engine::UI::Button& play = PanelButton(ad, "ButtonPlayRewardVideo", "播放激励视频", {0, -20});
    Engine::UI::Button& upload =
        PanelButton(ad, "ButtonUserAction", "上报用户行为", {0, -180}, "ButtonSlate");

    // Awake runs when the builder returns, with the fields the scene set.
    auto& rewards = ad.GetGameObject().AddComponent<Managers::RewardAdMgr>(*services.Ads, services.Settings);
    // The count goes to the manager; the label was created empty.
    rewards.AdKey = startingAdKey;
    rewards.text_Adkey = counter;
    // The play button gets no listener here, unlike the upload button below: the manager is handed
    // the button itself.
    rewards.playRewardVideoButton = play;
    upload.onClick.AddListener([&rewards] { rewards.OnClickUserActionButton(); });
}

}  // namespace Services::Scene
