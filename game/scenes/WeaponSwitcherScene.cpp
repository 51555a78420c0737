/*
 * Builds three overlays in code, each on a canvas of its own: the weapon switcher, the off-screen
 * arrows and the damage numbers. Each function makes the canvas, then the widgets, and last the
 * view, which takes pointers to them. The canvases stack by offsets from one constant: arrows at
 * 4, numbers at 5, switcher at 6. The switcher's view joins Huds, the arrows' sits on the game
 * view's object, and the numbers' is returned to the caller.
 */
#include "game/scenes/WeaponSwitcherScene.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/ui/GameView.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UiKit.h"
#include "game/ui/hud/DamageNumbersView.h"
#include "game/ui/hud/OffScreenMarkersView.h"
#include "game/ui/hud/WeaponSwitcherHudView.h"
#include "game/ui/hud/WeaponSwitcherSlotView.h"

namespace Game::Scenes {

using namespace Engine::UI;
namespace Objects = Engine::UI::UIObjects;
using UiKit::kCream;

namespace {

// Above the joystick, under the settings panel and the game-over window.
constexpr int kSwitcherCanvasOrder = 6;
constexpr glm::vec2 kSlotSize{340, 112};
constexpr float kSlotSpacing = 14;
constexpr glm::vec4 kReload{0.35f, 0.8f, 0.95f, 1.0f};

// Returns the fill, not the background. The fill stretches over the background, so an amount of
// 0.5 covers half its width; `position` counts from the parent's bottom-left corner.
Image& Bar(const char* name, RectTransform& parent, const char* fill, glm::vec2 position, glm::vec2 size) {
    Image& back = Objects::CreateImage(std::string(name) + "Back", parent, "BarBackground");
    back.GetRectTransform().Place({0, 0}, {0, 0}, position, size);
    back.SetRaycastTarget(false);
    Image& bar = Objects::CreateImage(name, back.GetRectTransform(), fill);
    bar.GetRectTransform().Stretch();
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetRaycastTarget(false);
    return bar;
}

// The slot: the picture on the left; right of it the name, then the rounds with the reload's
// seconds beside them while it runs, then one bar: the rounds left, or the reload over it. Every
// text keeps a row of its own, so the countdown never covers the name or the rounds.
Game::UI::Hud::WeaponSwitcherSlotView& BuildSlotTemplate(RectTransform& holder) {
    // The root keeps the fixed slot size, while everything drawn hangs from the body inside it.
    // The view gets the body as its Rect, so moving that leaves the root's place in the column
    // alone.
    RectTransform& root = Objects::CreateRect("WeaponSlot", holder);
    root.Place({0.5f, 1}, {0.5f, 1}, {0, 0}, kSlotSize);
    Game::UI::Hud::WeaponSwitcherSlotView::Widgets w;
    RectTransform& body = Objects::CreateRect("Body", root);
    body.Stretch();
    w.Rect = &body;
    Image& panel = Objects::CreateImage("Panel", body, "PanelDark");
    panel.GetRectTransform().Stretch();
    // The whole slot is the button, its texts part of it.
    w.Button = &body.GetGameObject().AddComponent<Button>();
    w.Button->SetTargetGraphic(&panel);
    Image& held = Objects::CreateImage("Held", body, "SlotHighlight");
    // Negative insets push the frame 6 units out on each side: 352 x 124 around a 340 x 112 slot.
    held.GetRectTransform().Stretch(-6, -6, -6, -6);
    held.SetRaycastTarget(false);
    w.ActivatedImage = &held.GetGameObject();
    RawImage& icon = Objects::CreateRawImage("Icon", body);
    icon.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {10, 6}, {130, 80});
    icon.SetRaycastTarget(false);
    w.Icon = &icon;
    Text& label = Objects::CreateText("Label", body, "", 26, TextAnchor::UpperLeft, kCream);
    // Rows from the slot's bottom: bar 14 to 28, rounds 32 to 68, name 70 to 106. Across, the icon
    // ends at 140 and the text column starts at 150.
    label.GetRectTransform().Place({0, 1}, {0, 1}, {150, -6}, {180, 36});
    label.SetBestFit(true, 24, 26);
    label.SetWrap(false);
    label.SetRaycastTarget(false);
    w.LabelText = &label;
    Text& rounds = Objects::CreateText("Rounds", body, "", 26, TextAnchor::MiddleLeft, kCream);
    rounds.GetRectTransform().Place({0, 0}, {0, 0}, {150, 32}, {96, 36});
    rounds.SetRaycastTarget(false);
    w.RoundsText = &rounds;
    w.RoundsBarImage = &Bar("RoundsBar", body, "BarFillOrange", {150, 14}, {176, 14});
    // One object holds the reload's bar and seconds, so a single switch shows or hides both. Its
    // bar has the same place and size as the rounds bar and is created after it, so that it covers
    // it.
    RectTransform& reload = Objects::CreateRect("Reload", body);
    reload.Stretch();
    w.ReloadBar = &reload.GetGameObject();
    w.ReloadBarImage = &Bar("ReloadBarFill", reload, "BarFillTeal", {150, 14}, {176, 14});
    Text& seconds = Objects::CreateText("ReloadTime", reload, "", 26, TextAnchor::MiddleRight, kReload);
    seconds.GetRectTransform().Place({0, 0}, {0, 0}, {250, 32}, {76, 36});
    seconds.SetRaycastTarget(false);
    w.ReloadTimeElapsedText = &seconds;
    return root.GetGameObject().AddComponent<Game::UI::Hud::WeaponSwitcherSlotView>(w);
}

}  // namespace

void BuildWeaponSwitcher(Game::UI::GameView& gameView, glm::vec2 referenceResolution) {
    Engine::UI::UISystem& ui = Engine::UI::UISystem::Get();
    // Finding "Panel" is taken to mean that the theme is loaded, so it is not loaded twice.
    if (!ui.Sprites().Find("Panel")) ui.LoadTheme();
    Canvas& canvas = Objects::CreateCanvas("WeaponSwitcherCanvas", referenceResolution);
    canvas.SetSortingOrder(kSwitcherCanvasOrder);
    RectTransform& area = Objects::CreateRect("SafeArea", canvas.GetRectTransform());
    area.Stretch();
    area.GetGameObject().AddComponent<Game::UI::SafeArea>();

    RectTransform& switcher = Objects::CreateRect("WeaponSwitcher", area);
    // Height for four slots and the three gaps between them: 4 * 112 + 3 * 14 = 490.
    switcher.Place({1, 0.5f}, {1, 0.5f}, {-24, 40}, {kSlotSize.x, 4 * kSlotSize.y + 3 * kSlotSpacing});
    RectTransform& container = Objects::CreateRect("Slots", switcher);
    container.Stretch();
    auto& layout = container.GetGameObject().AddComponent<VerticalLayoutGroup>();
    layout.spacing = kSlotSpacing;
    layout.childControlHeight = false;

    // Kept outside Slots so the layout group leaves no room for the template. The inactive parent
    // hides it while the slot's own active flag is left alone, so a copy under an active parent
    // needs no switching on.
    RectTransform& templates = Objects::CreateRect("Templates", switcher);
    templates.GetGameObject().SetActive(false);
    auto& slot = BuildSlotTemplate(templates);

    auto& view =
        switcher.GetGameObject().AddComponent<Game::UI::Hud::WeaponSwitcherHudView>(&container, &slot);
    gameView.Huds.push_back(&view);
    switcher.GetGameObject().SetActive(false);
}

void BuildOffScreenMarkers(Game::UI::GameView& gameView, glm::vec2 referenceResolution) {
    // Under the switcher and the play HUD: an arrow never hides a button.
    Canvas& canvas = Objects::CreateCanvas("OffScreenMarkersCanvas", referenceResolution);
    canvas.SetSortingOrder(kSwitcherCanvasOrder - 2);
    RectTransform& container = Objects::CreateRect("Markers", canvas.GetRectTransform());
    container.Stretch();
    RectTransform& templates = Objects::CreateRect("Templates", canvas.GetRectTransform());
    templates.GetGameObject().SetActive(false);
    Image& arrow = Objects::CreateImage("OffScreenMarker", templates, "Arrow", {1.0f, 0.35f, 0.25f, 0.9f});
    // Anchored at the canvas's bottom-left with the pivot in the middle, so an anchored position
    // is the arrow's centre in canvas units from that corner.
    arrow.GetRectTransform().Place({0, 0}, {0.5f, 0.5f}, {0, 0}, {44, 44});
    arrow.SetRaycastTarget(false);
    gameView.GetGameObject().AddComponent<Game::UI::Hud::OffScreenMarkersView>(&canvas, &container, &arrow);
    // Only the container is switched off; the view is on the game view's object, so this does not
    // deactivate it.
    container.GetGameObject().SetActive(false);
}

// Makes all kMaxNumbers labels up front, empty and inactive, and fills the whole array before the
// view gets it, so the view has a fixed set to work with and no entry is null.
Game::UI::Hud::DamageNumbersView& BuildDamageNumbers(glm::vec2 referenceResolution) {
    Canvas& canvas = Objects::CreateCanvas("DamageNumbersCanvas", referenceResolution);
    canvas.SetSortingOrder(kSwitcherCanvasOrder - 1);
    std::array<Text*, Game::UI::Hud::DamageNumbersView::kMaxNumbers> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        Text& text = Objects::CreateText("Damage" + std::to_string(i), canvas.GetRectTransform(), "", 30,
                                         TextAnchor::MiddleCenter, {1.0f, 0.92f, 0.35f, 1.0f});
        text.GetRectTransform().Place({0, 0}, {0.5f, 0.5f}, {0, 0}, {120, 40});
        text.SetRaycastTarget(false);
        text.GetGameObject().SetActive(false);
        numbers[i] = &text;
    }
    return canvas.GetGameObject().AddComponent<Game::UI::Hud::DamageNumbersView>(&canvas, numbers);
}

}  // namespace Game::Scenes
