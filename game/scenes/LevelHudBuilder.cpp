/*
 * Builds the five in-level screens as plain scene objects and hands them to the game's view code.
 * Each screen gets its own canvas with a sorting order from the header, a view component whose
 * pointers are set to the widgets just created, and an entry in the shared GameView's Huds list.
 * Its view object is then switched off, so nothing appears until other code activates it. All
 * sizes are in units of the reference resolution passed to the constructor, and that is the only
 * layout input; the remaining numbers are fixed here.
 */
#include "game/scenes/LevelHudBuilder.h"

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "game/core/ui/GameView.h"
#include "game/modules/FirstLevelHintView.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UiKit.h"
#include "game/ui/hud/ButtonAnimation.h"
#include "game/ui/hud/DamageBorderHudView.h"
#include "game/ui/hud/GameOverHudView.h"
#include "game/ui/hud/GamePlayHudView.h"
#include "game/ui/hud/PauseHudView.h"
#include "game/ui/hud/PlayerStatsHudView.h"

namespace Game::Scenes {

using namespace Engine::UI;
using namespace Game::UI::Hud;
namespace Objects = Engine::UI::UIObjects;
using UiKit::kCream;

namespace {

// Black at 55 % opacity, so 45 % of the level's brightness still shows behind the pause and
// game-over windows.
constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};
// The "Level cleared" banner in BuildPlayerStats spells out these same four values, so a change of
// tint has to be made in both places.
constexpr glm::vec4 kWin{0.55f, 0.92f, 0.55f, 1.0f};
constexpr glm::vec4 kLose{1.0f, 0.62f, 0.55f, 1.0f};
// Canvas units. It is both the thickness of the four damage strips and the amount by which the
// side strips are shortened.
constexpr float kBorderWidth = 48.0f;

// Adds a fresh child on every call, first stretched over the whole parent and then governed by the
// SafeArea component. Anything that must stay clear of the screen's cut-outs goes under the
// returned rect; full-screen effects go under the parent directly.
RectTransform& SafeAreaOf(RectTransform& parent) {
    RectTransform& area = Objects::CreateRect("SafeArea", parent);
    area.Stretch();
    area.GetGameObject().AddComponent<Game::UI::SafeArea>();
    return area;
}

}  // namespace

// Meant to run once per scene: each step appends to Huds, so a second call would create and
// register a second set of screens. Huds ends up in the order of these calls, while what covers
// what is decided by the canvases' sorting orders.
void LevelHudBuilder::Build() {
    BuildPlayerStats();
    BuildDamageBorder();
    BuildPlayHud();
    BuildPause();
    BuildGameOver();
}

// Fills two separate branches of one canvas: the HUD proper, which is registered and hidden as a
// whole, and the teaching hint, which has its own visibility.
void LevelHudBuilder::BuildPlayHud() {
    Canvas& canvas = Objects::CreateCanvas("PlayCanvas", _referenceResolution);
    canvas.SetSortingOrder(kPlayCanvasOrder);
    RectTransform& root = canvas.GetRectTransform();
    RectTransform& viewRect = Objects::CreateRect("GamePlayHud", root);
    viewRect.Stretch();
    auto& view = viewRect.GetGameObject().AddComponent<GamePlayHudView>();
    RectTransform& area = SafeAreaOf(viewRect);

    // Anchor and pivot are the same corner, so the offset is a plain margin: Leave covers 32 to
    // 252 units from the left edge. The -28 and the height of 96 recur in Pause, the clock and the
    // two panels of BuildPlayerStats, which together form one top row; change them together.
    Engine::UI::Button& leave = UiKit::LocalizedButton(area, "LeaveButton", "Leave", "ButtonSlate", 34);
    leave.GetComponent<RectTransform>()->Place({0, 1}, {0, 1}, {32, -28}, {220, 96});
    view._leaveButton = &leave;

    // The touch pause: the top right corner, inside the safe area and above the joystick's band
    // (the top tenth of the screen, where a finger down starts no walk).
    Engine::UI::Button& pause = UiKit::LocalizedButton(area, "PauseButton", "Pause", "ButtonSlate", 34);
    pause.GetComponent<RectTransform>()->Place({1, 1}, {1, 1}, {-32, -28}, {200, 96});
    view._pauseButton = &pause;

    Image& timeBack = Objects::CreateImage("TimePanel", area, "PanelDark");
    timeBack.GetRectTransform().Place({0.5f, 1}, {0.5f, 1}, {0, -28}, {260, 96});
    timeBack.SetRaycastTarget(false);
    // The text is a placeholder until the view writes the time, so it is a plain Text and not a
    // localized one.
    Text& time = Objects::CreateText("LevelTime", timeBack.GetRectTransform(), "0:00", 56,
                                     TextAnchor::MiddleCenter, kCream);
    time.GetRectTransform().Stretch(8, 4, 8, 4);
    time.SetRaycastTarget(false);
    view._levelTimeText = &time;

    _gameView.Huds.push_back(&view);
    viewRect.GetGameObject().SetActive(false);

    // The teaching hints sit in the strip under the joystick's band (it takes fingers from 12.5 %
    // of the height up), clear of the weapon switcher at the right edge.
    RectTransform& hintArea = SafeAreaOf(root);
    // Parented to a safe area under the canvas root and not under the HUD's rect, so hiding the
    // HUD does not hide the hint. It covers 8 to 104 units above the safe area's bottom; 12.5 % of
    // a 1080-unit height is 135, which leaves 31 units below the joystick's band when there is no
    // bottom inset.
    Image& hint = Objects::CreateImage("FirstLevelHint", hintArea, "PanelDark");
    hint.GetRectTransform().Place({0.5f, 0}, {0.5f, 0}, {0, 8}, {1200, 96});
    hint.SetRaycastTarget(false);
    // Kept as a LocalizedText because the hint view is given the caption in that form.
    Engine::UI::LocalizedText& caption = Objects::CreateLocalizedText(
        "Caption", hint.GetRectTransform(), "Drag anywhere to walk", 40, TextAnchor::MiddleCenter, kCream);
    caption.GetRectTransform().Stretch(16, 8, 16, 8);
    caption.SetBestFit(true, 20, 40);
    caption.SetRaycastTarget(false);
    // The component lives on the GameView's object, so switching the hint panel off below does not
    // switch off the code that controls it.
    _gameView.GetGameObject().AddComponent<Game::Modules::FirstLevelHintView>(&hint.GetGameObject(),
                                                                              &caption);
    hint.GetGameObject().SetActive(false);
}

// The survivor's health bar left of the clock and the level's cash and kills right of it, over
// the low-health vignette; on a canvas under the damage border, so a hit's flash shows over both.
void LevelHudBuilder::BuildPlayerStats() {
    Canvas& canvas = Objects::CreateCanvas("PlayerStatsCanvas", _referenceResolution);
    canvas.SetSortingOrder(kStatsCanvasOrder);
    RectTransform& root = canvas.GetRectTransform();
    RectTransform& viewRect = Objects::CreateRect("PlayerStatsHud", root);
    viewRect.Stretch();
    auto& view = viewRect.GetGameObject().AddComponent<PlayerStatsHudView>();

    // Attached to the full-screen rect and not to the safe area, so the tint reaches the physical
    // screen edges. It is created before the panels so that they come later among the siblings and
    // draw over it.
    RawImage& vignette = Objects::CreateRawImage("LowHealthVignette", viewRect);
    vignette.GetRectTransform().Stretch();
    vignette.SetTexture(PlayerStatsHudView::MakeVignetteTexture());
    // Alpha starts at 0, so the picture stays invisible even once its object is active, until the
    // view raises it. That is why the view receives both the image and its object.
    vignette.SetColor({0.85f, 0.02f, 0.02f, 0.0f});
    vignette.SetRaycastTarget(false);
    view._vignette = &vignette;
    view._warning = &vignette.GetGameObject();
    vignette.GetGameObject().SetActive(false);

    RectTransform& area = SafeAreaOf(viewRect);
    // The clock spans 130 units either side of the centre. This panel is 320 wide and centred at
    // -302, so it runs from -462 to -142, leaving a gap of 12. On a 1440 x 1080 canvas its left
    // edge is 720 - 462 = 258 units from the side, 6 clear of Leave, so there is almost no room to
    // widen it.
    Image& health = Objects::CreateImage("HealthPanel", area, "PanelDark");
    // Beside the clock on both sides, narrow enough that Leave and Pause keep clear of them at 4:3.
    health.GetRectTransform().Place({0.5f, 1}, {0.5f, 1}, {-302, -28}, {320, 96});
    health.SetRaycastTarget(false);
    RectTransform& healthRect = health.GetRectTransform();
    Image& barBack = Objects::CreateImage("HealthBarBack", healthRect, "BarBackground");
    barBack.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {16, 0}, {128, 40});
    barBack.SetRaycastTarget(false);
    // Stretched over its background and cut by the fill fraction, so the view can shorten the bar
    // without touching its rect.
    Image& fill = Objects::CreateImage("HealthBarFill", barBack.GetRectTransform(), "BarFillTeal");
    fill.GetRectTransform().Stretch();
    fill.SetType(ImageType::Filled);
    fill.SetFillMethod(FillMethod::Horizontal);
    fill.SetRaycastTarget(false);
    view._healthFill = &fill;
    Text& healthText =
        Objects::CreateText("HealthText", healthRect, "0 / 0", 44, TextAnchor::MiddleRight, kCream);
    healthText.GetRectTransform().Place({1, 0.5f}, {1, 0.5f}, {-12, 0}, {156, 80});
    healthText.SetWrap(false);  // "300 / 300" on one line: it shrinks instead
    healthText.SetBestFit(true, 24, 44);
    healthText.SetRaycastTarget(false);
    view._healthText = &healthText;

    Image& counters = Objects::CreateImage("CountersPanel", area, "PanelDark");
    counters.GetRectTransform().Place({0.5f, 1}, {0.5f, 1}, {302, -28}, {320, 96});
    counters.SetRaycastTarget(false);
    struct Counter {
        const char* name;
        const char* icon;
        float x;
        Text* PlayerStatsHudView::*field;
    };
    // Each x is the left edge of an icon of 56 with its number starting 60 further on. Cash takes
    // 10 to 66 and 70 to 158, Kills 166 to 222 and 226 to 314, which just fits the panel's 320; a
    // third counter needs new widths.
    const Counter items[] = {{"Cash", "IconCash", 10, &PlayerStatsHudView::_cashText},
                             {"Kills", "IconKills", 166, &PlayerStatsHudView::_killsText}};
    for (const Counter& item : items) {
        Image& icon =
            Objects::CreateImage(std::string(item.name) + "Icon", counters.GetRectTransform(), item.icon);
        icon.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {item.x, 0}, {56, 56});
        icon.SetRaycastTarget(false);
        Text& value = Objects::CreateText(std::string(item.name) + "Level", counters.GetRectTransform(), "0",
                                          44, TextAnchor::MiddleLeft, kCream);
        value.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {item.x + 60, 0}, {88, 80});
        value.SetWrap(false);
        value.SetBestFit(true, 22, 44);
        value.SetRaycastTarget(false);
        // Parsed as view.*(item.field): the table row names the view's member, so one loop can set
        // different pointers.
        view.*item.field = &value;
    }

    // Placed under the view's rect, with an active flag of its own: showing the stats leaves the
    // banner hidden until the view turns it on.
    Image& banner = Objects::CreateImage("ClearedBanner", viewRect, "PanelDark");
    banner.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {820, 150});
    banner.SetRaycastTarget(false);
    Text& cleared = Objects::CreateLocalizedText("Caption", banner.GetRectTransform(), "Level cleared", 84,
                                                 TextAnchor::MiddleCenter, {0.55f, 0.92f, 0.55f, 1.0f});
    cleared.GetRectTransform().Stretch(16, 8, 16, 8);
    cleared.SetBestFit(true, 30, 84);
    cleared.SetRaycastTarget(false);
    view._clearedBanner = &banner.GetGameObject();
    banner.GetGameObject().SetActive(false);

    _gameView.Huds.push_back(&view);
    viewRect.GetGameObject().SetActive(false);
}

// Makes a frame from four untextured strips pinned to the screen edges. They start fully
// transparent, so activating the view shows nothing until it raises their alpha.
void LevelHudBuilder::BuildDamageBorder() {
    Canvas& canvas = Objects::CreateCanvas("DamageCanvas", _referenceResolution);
    canvas.SetSortingOrder(kBorderCanvasOrder);
    RectTransform& root = canvas.GetRectTransform();
    RectTransform& viewRect = Objects::CreateRect("DamageBorderHud", root);
    viewRect.Stretch();
    auto& view = viewRect.GetGameObject().AddComponent<DamageBorderHudView>();
    struct Edge {
        const char* name;
        glm::vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    };
    const float w = kBorderWidth;
    // Anchors stretch a strip along its edge and offsets give its thickness: Top runs the full
    // width and reaches 48 units down. Left and Right stop 48 short at both ends, so the strips
    // never overlap and the corners do not look denser while half transparent.
    const Edge edges[] = {{"Top", {0, 1}, {1, 1}, {0, -w}, {0, 0}},
                          {"Bottom", {0, 0}, {1, 0}, {0, 0}, {0, w}},
                          {"Left", {0, 0}, {0, 1}, {0, w}, {w, -w}},
                          {"Right", {1, 0}, {1, 1}, {-w, w}, {0, -w}}};
    for (const Edge& edge : edges) {
        Image& image = Objects::CreateImage(edge.name, viewRect, "", {1.0f, 0.0f, 0.0f, 0.0f});
        image.GetRectTransform().SetAnchors(edge.anchorMin, edge.anchorMax);
        image.GetRectTransform().SetOffsets(edge.offsetMin, edge.offsetMax);
        image.SetRaycastTarget(false);  // the flash never takes a touch
        view._image.push_back(&image);
    }
    _gameView.Huds.push_back(&view);
    viewRect.GetGameObject().SetActive(false);
}

// The view component sits on the backdrop itself, so activating that one object brings up the
// shade, the panel and the buttons together.
void LevelHudBuilder::BuildPause() {
    Canvas& canvas = Objects::CreateCanvas("PauseCanvas", _referenceResolution);
    canvas.SetSortingOrder(kPauseCanvasOrder);
    RectTransform& root = canvas.GetRectTransform();
    // Modal: the backdrop takes every tap, so the joystick under it stays still.
    Image& backdrop = Objects::CreateImage("PauseHud", root, "", kShade);
    backdrop.GetRectTransform().Stretch();
    auto& view = backdrop.GetGameObject().AddComponent<PauseHudView>();

    Image& panel = Objects::CreateImage("Panel", backdrop.GetRectTransform(), "Panel");
    panel.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 500});
    RectTransform& rect = panel.GetRectTransform();
    Text& title = Objects::CreateLocalizedText("Title", rect, "Paused", 68, TextAnchor::MiddleCenter, kCream);
    title.GetRectTransform().Place({0.5f, 1}, {0.5f, 1}, {0, -40}, {560, 96});
    title.SetRaycastTarget(false);

    // Measured from the panel's bottom, Leave covers 50 to 160 and Resume 190 to 300, while the
    // title's lower edge is at 364 of the 500. Raising a button's height eats into the gap of 30
    // between them.
    Engine::UI::Button& resume = UiKit::LocalizedButton(rect, "ResumeButton", "Resume", "ButtonOrange", 40);
    resume.GetComponent<RectTransform>()->Place({0.5f, 0}, {0.5f, 0}, {0, 190}, {420, 110});
    Engine::UI::Button& leave = UiKit::LocalizedButton(rect, "LeaveButton", "Leave", "ButtonSlate", 40);
    leave.GetComponent<RectTransform>()->Place({0.5f, 0}, {0.5f, 0}, {0, 50}, {420, 110});
    view._resumeButton = &resume;
    view._leaveButton = &leave;

    _gameView.Huds.push_back(&view);
    backdrop.GetGameObject().SetActive(false);
}

// One window serves both outcomes. The layout from the top is title, level picture, two result
// boxes and the button, fitted tightly into a panel 760 high.
void LevelHudBuilder::BuildGameOver() {
    Canvas& canvas = Objects::CreateCanvas("GameOverCanvas", _referenceResolution);
    canvas.SetSortingOrder(kGameOverCanvasOrder);
    RectTransform& root = canvas.GetRectTransform();
    // The backdrop takes every tap: the window is modal.
    Image& backdrop = Objects::CreateImage("GameOverHud", root, "", kShade);
    backdrop.GetRectTransform().Stretch();
    auto& view = backdrop.GetGameObject().AddComponent<GameOverHudView>();

    Image& panel = Objects::CreateImage("Panel", backdrop.GetRectTransform(), "Panel");
    panel.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 760});
    RectTransform& rect = panel.GetRectTransform();

    // Both headings occupy the same place and both are left active here, so the view has to show
    // one and hide the other. It gets their objects, not the texts, for that reason.
    Text& win =
        Objects::CreateLocalizedText("WinText", rect, "Level cleared", 68, TextAnchor::MiddleCenter, kWin);
    win.GetRectTransform().Place({0.5f, 1}, {0.5f, 1}, {0, -40}, {820, 96});
    Text& lose =
        Objects::CreateLocalizedText("LoseText", rect, "Level lost", 68, TextAnchor::MiddleCenter, kLose);
    lose.GetRectTransform().Place({0.5f, 1}, {0.5f, 1}, {0, -40}, {820, 96});
    view._winText = &win.GetGameObject();
    view._loseText = &lose.GetGameObject();

    // The picture ends 400 units below the panel's top, which is 360 above its bottom; the result
    // boxes reach up to 340, so 20 units separate them.
    RawImage& icon = Objects::CreateRawImage("LevelIcon", rect);
    icon.GetRectTransform().Place({0.5f, 1}, {0.5f, 1}, {0, -160}, {360, 240});
    icon.SetRaycastTarget(false);
    view._lvlIcon = &icon;

    struct Stat {
        const char* name;
        const char* icon;
        const char* key;
        float x;
        Text* GameOverHudView::*field;
    };
    // The x values are box centres relative to the panel's centre. With a width of 380, Cash spans
    // -400 to -20 and Kills 20 to 400, inside the panel's 450 on either side.
    const Stat stats[] = {{"Cash", "IconCash", "Cash", -210, &GameOverHudView::_cashLvlText},
                          {"Kills", "IconKills", "Kills", 210, &GameOverHudView::_enemiesLvlText}};
    for (const Stat& stat : stats) {
        Image& back = Objects::CreateImage(std::string(stat.name) + "Panel", rect, "PanelDark");
        back.GetRectTransform().Place({0.5f, 0}, {0.5f, 0}, {stat.x, 190}, {380, 150});
        RectTransform& box = back.GetRectTransform();
        Image& image = Objects::CreateImage(std::string(stat.name) + "Icon", box, stat.icon);
        image.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {20, -12}, {80, 80});
        Text& caption = Objects::CreateLocalizedText(std::string(stat.name) + "Caption", box, stat.key, 28,
                                                     TextAnchor::UpperLeft, kCream);
        caption.GetRectTransform().Place({0, 1}, {0, 1}, {116, -10}, {250, 40});
        // Starts at 116, after the icon's 20 to 100, and ends at 366 of the box's 380. Long totals
        // shrink from size 60 down to 24 to stay within it.
        Text& value =
            Objects::CreateText(std::string(stat.name) + "Lvl", box, "0", 60, TextAnchor::MiddleLeft, kCream);
        value.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {116, -16}, {250, 80});
        value.SetBestFit(true, 24, 60);
        view.*stat.field = &value;
    }

    Engine::UI::Button& back =
        UiKit::LocalizedButton(rect, "BackToMenuButton", "Back to menu", "ButtonOrange", 40);
    back.GetComponent<RectTransform>()->Place({0.5f, 0}, {0.5f, 0}, {0, 40}, {460, 110});
    view._backToMenuButton = &back;

    _gameView.Huds.push_back(&view);
    // Switched off last, after the children are built and the view's pointers are set, so whoever
    // activates the window finds it fully wired.
    backdrop.GetGameObject().SetActive(false);
}

}  // namespace Game::Scenes
