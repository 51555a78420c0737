#include "services/ads/AdVideoPlayer.h"

#include <cmath>
#include <string>

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"

namespace Services::Ads {

namespace Objects = Engine::UI::UIObjects;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

constexpr int kPlayerSortingOrder = 1001;  // above the game and the login page

// The component's object must have a RectTransform, as the result is dereferenced unchecked.
RectTransform& Rect(Engine::Component& component) { return *component.GetComponent<RectTransform>(); }

// Using one point for both anchors and the pivot makes the position an offset from that corner:
// {0, 1} with {40, -30} lies 40 units in from the left and 30 down from the top.
Engine::UI::Button& CornerButton(RectTransform& parent, const char* name, const char* label, glm::vec2 anchor,
                                 glm::vec2 position) {
    Engine::UI::Button& button = Objects::CreateButton(name, parent, label, "ButtonSlate", 34);
    RectTransform& rect = Rect(button);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetSize({220, 90});
    rect.SetAnchoredPosition(position);
    return button;
}

}  // namespace

AdVideoPlayer& AdVideoPlayer::Open(float seconds, Events events) {
    Engine::UI::Canvas& canvas = Objects::CreateCanvas("PlatformAdVideo");
    canvas.SetSortingOrder(kPlayerSortingOrder);
    RectTransform& root = canvas.GetRectTransform();
    auto& player = canvas.GetGameObject().AddComponent<AdVideoPlayer>(seconds, std::move(events));

    Objects::CreateImage("Backdrop", root, "", {0, 0, 0, 1}).GetRectTransform().Stretch();
    // The picture: a tap on it is a click on the ad.
    Engine::UI::Image& picture = Objects::CreateImage("ButtonAdVideo", root, "", {0.16f, 0.22f, 0.36f, 1});
    picture.GetRectTransform().Stretch(160, 140, 160, 140);
    // The stripe is 2000 high and travels beyond the picture's sides, so it has to be cut off at
    // the edges.
    picture.GetRectTransform().SetClipsChildren(true);
    auto& pictureButton = picture.GetGameObject().AddComponent<Engine::UI::Button>();
    pictureButton.onClick.AddListener([&player] { player.Click(); });
    Engine::UI::Image& stripe =
        Objects::CreateImage("Stripe", picture.GetRectTransform(), "", {0.95f, 0.55f, 0.2f, 1});
    stripe.GetRectTransform().SetSize({180, 2000});
    // Lets taps pass through to the picture's button, as for the title below.
    stripe.SetRaycastTarget(false);
    player._stripe = stripe;
    Engine::UI::Text& title = Objects::CreateText("AdTitle", picture.GetRectTransform(),
                                                  "示例广告 · 本地视频", 60, TextAnchor::MiddleCenter);
    title.GetRectTransform().Stretch();
    title.SetRaycastTarget(false);

    Engine::UI::Text& countdown =
        Objects::CreateText("AdCountdown", root, "", 36, TextAnchor::MiddleRight, {1, 1, 1, 1});
    Rect(countdown).SetAnchors({1, 1}, {1, 1});
    Rect(countdown).SetPivot({1, 1});
    Rect(countdown).SetSize({700, 90});
    Rect(countdown).SetAnchoredPosition({-40, -30});
    player._countdown = countdown;

    Engine::UI::Button& skip = CornerButton(root, "ButtonAdSkip", "跳过", {0, 1}, {40, -30});
    skip.onClick.AddListener([&player] { player.Skip(); });
    player._skip = skip;
    Engine::UI::Button& close = CornerButton(root, "ButtonAdClose", "关闭", {1, 0}, {-40, 30});
    close.onClick.AddListener([&player] { player.Close(); });
    close.GetGameObject().SetActive(false);
    player._close = close;

    player.ShowCountdown();
    // Raised before Open returns, so the callback runs while the caller does not have the player
    // yet.
    player.Raise(VideoEvent::Shown);
    return player;
}

void AdVideoPlayer::Update() {
    if (_closed) return;
    // Unscaled time keeps the video running when the game's time scale is zero.
    const float dt = Engine::Time::UnscaledDeltaTime();
    _played += dt;
    if (_stripe) {
        // Sweeps across the picture, so the video visibly plays.
        const float x = std::fmod(_played * 600.0f, 2400.0f) - 1200.0f;
        // At 600 units a second the range of 2400 takes four seconds: x is -1200 at the start, 0
        // after two seconds, then jumps back to -1200 at four.
        _stripe->GetRectTransform().SetAnchoredPosition({x, 0});
    }
    // Comes after the sweep, so the picture keeps moving once the countdown has ended.
    if (_completed) return;
    _remaining -= dt;
    if (_remaining <= 0) {
        _remaining = 0;
        _completed = true;
        if (_skip) _skip->GetGameObject().SetActive(false);
        if (_close) _close->GetGameObject().SetActive(true);
        Raise(VideoEvent::Completed);
    }
    ShowCountdown();
}

void AdVideoPlayer::ShowCountdown() {
    if (!_countdown) return;
    // Rounded up, so 2.1 seconds left reads as 3 and the text shows at least 1 while time remains.
    _countdown->SetText(_completed ? "已获得奖励"
                                   : "奖励将于 " + std::to_string(static_cast<int>(std::ceil(_remaining))) +
                                         " 秒后发放");
}

void AdVideoPlayer::Click() {
    if (!_closed) Raise(VideoEvent::Clicked);
}

// Raises Skipped and then Closed. Once the video has completed, a skip has no effect.
void AdVideoPlayer::Skip() {
    if (_closed || _completed) return;
    Raise(VideoEvent::Skipped);
    Close();
}

void AdVideoPlayer::Close() {
    if (_closed) return;
    // Set before the event goes out, so a callback that calls Close again returns early and Closed
    // is raised once.
    _closed = true;
    Raise(VideoEvent::Closed);
    Engine::Destroy(GetGameObject());
}

void AdVideoPlayer::Raise(VideoEvent event) {
    if (_events) _events(event);
}

}  // namespace Services::Ads
