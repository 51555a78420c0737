/*
 * Builds a single canvas with a fixed arrangement of panels, each filled by its own helper with
 * sample content for one group of widgets. Build() creates the canvas and hands its root rectangle
 * to the helpers, which make their widgets through UIObjects and then place them. Widgets that are
 * needed later are stored as pointers in the Screen, which does not own them. Animate() is then
 * called once per frame with that Screen; it poses two of the widgets on one early frame and
 * issues the immediate-mode labels on every call.
 */
#include "GalleryScreen.h"

#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace Engine::UI;
namespace Objects = Engine::UI::UIObjects;

namespace Gallery {
namespace {

const glm::vec4 kCream{0.97f, 0.92f, 0.8f, 1.0f};
const glm::vec4 kMuted{0.72f, 0.78f, 0.82f, 1.0f};

// Makes a themed panel with a heading and returns its rectangle, so callers can add children to
// it. The heading is stretched over the panel rather than given a size, so it follows when Texts()
// and Loadout() pass a zero size here and set the real anchors and offsets afterwards.
RectTransform& Panel(RectTransform& parent, const char* name, glm::vec2 anchor, glm::vec2 pivot,
                     glm::vec2 position, glm::vec2 size, const char* title) {
    Image& panel = Objects::CreateImage(name, parent, "Panel");
    panel.GetRectTransform().Place(anchor, pivot, position, size);
    Text& heading =
        Objects::CreateText("Title", panel.GetRectTransform(), title, 34, TextAnchor::UpperLeft, kCream);
    heading.GetRectTransform().Stretch(30, 0, 30, 24);
    return panel.GetRectTransform();
}

// Anchor and pivot are both the parent's top-left corner, so x counts rightwards from it and y is
// negative going down: {30, -86} is 30 in and 86 below the top. Callers that need another
// placement change the returned text's rectangle.
Text& Label(RectTransform& parent, const std::string& text, glm::vec2 position, glm::vec2 size,
            int fontSize = 26, TextAnchor alignment = TextAnchor::UpperLeft, glm::vec4 color = kCream) {
    Text& t = Objects::CreateText("Text", parent, text, fontSize, alignment, color);
    t.GetRectTransform().Place({0, 1}, {0, 1}, position, size);
    return t;
}

// A small landscape picture standing in for a camera's render texture: sky, sun and low-poly hills.
unsigned MakePreviewTexture(int w, int h) {
    // Four bytes per pixel, rows packed without padding. Widening w first makes the whole product
    // size_t arithmetic instead of int.
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float fy = float(y) / h, fx = float(x) / w;  // y = 0 is the bottom row in GL.
            glm::vec3 sky = glm::mix(glm::vec3(0.98f, 0.62f, 0.32f), glm::vec3(0.16f, 0.24f, 0.33f), fy);
            // Scaling the vertical distance by h / w puts both axes in fractions of the width,
            // which keeps the sun round. At 320 x 180 the radius of 0.08 is 25.6 pixels.
            float sun = std::hypot(fx - 0.68f, (fy - 0.45f) * h / w);
            if (sun < 0.08f) sky = glm::vec3(1.0f, 0.86f, 0.55f);
            // A triangle wave with three teeth: the fraction runs 0 to 1, and its distance from
            // 0.5, doubled, runs 1 to 0 to 1. The ridge height therefore swings between 0.42 (at
            // fx = 0) and 0.32 (at fx = 1/6).
            float ridge = 0.32f + 0.1f * std::abs(std::fmod(fx * 3.0f, 1.0f) - 0.5f) * 2.0f;
            // The same wave with five teeth, shifted by 0.3 so its peaks do not line up with the
            // far ridge at the left edge. It stays between 0.18 and 0.25, below the lowest point
            // of the far ridge.
            float near = 0.18f + 0.07f * std::abs(std::fmod(fx * 5.0f + 0.3f, 1.0f) - 0.5f) * 2.0f;
            // The layers are painted back to front, each test overwriting the one before. Every
            // pixel under the near hills is also under the far ridge, so swapping these two tests
            // would hide the near hills completely.
            if (fy < ridge) sky = glm::vec3(0.15f, 0.45f, 0.42f) * (0.8f + 0.2f * fx);
            if (fy < near) sky = glm::vec3(0.12f, 0.2f, 0.26f);
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            // Each colour component stays within 0 to 1 here, so the products fit in a byte and
            // the casts need no clamp.
            p[0] = uint8_t(sky.r * 255);
            p[1] = uint8_t(sky.g * 255);
            p[2] = uint8_t(sky.b * 255);
            p[3] = 255;
        }
    }
    unsigned tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // GL copies the pixels during this call, so the vector may go when the function returns. Rows
    // of four-byte pixels also satisfy GL's default unpack alignment of 4.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // line the texture would be incomplete and would not show its picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The caller receives the GL name and with it the ownership. The texture is also left bound to
    // the active unit.
    return tex;
}

// Fills a bar in the top-right corner with fixed sample figures. The children are anchored to the
// bar's left edge at mid-height and run in sequence: 16 to 88, 98 to 258, 272 to 340 and 352 to
// 502, inside a width of 520.
void Counters(RectTransform& root) {
    Image& bar = Objects::CreateImage("Counters", root, "PanelDark");
    bar.GetRectTransform().Place({1, 1}, {1, 1}, {-40, -28}, {520, 96});
    Image& cash = Objects::CreateImage("CashIcon", bar.GetRectTransform(), "IconCash");
    cash.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {16, 0}, {72, 72});
    Text& cashText =
        Objects::CreateText("Cash", bar.GetRectTransform(), "12 450", 36, TextAnchor::MiddleLeft, kCream);
    cashText.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {98, 2}, {160, 60});
    Image& kills = Objects::CreateImage("KillsIcon", bar.GetRectTransform(), "IconKills");
    kills.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {272, 0}, {68, 68});
    Text& killText =
        Objects::CreateText("Kills", bar.GetRectTransform(), "318", 36, TextAnchor::MiddleLeft, kCream);
    killText.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {352, 2}, {150, 60});
}

void Buttons(RectTransform& root, Screen& screen) {
    RectTransform& panel = Panel(root, "Buttons", {0, 1}, {0, 1}, {40, -140}, {460, 530}, "Buttons");
    const char* sprites[] = {"ButtonOrange", "ButtonTeal", "ButtonSlate"};
    const char* labels[] = {"Play", "Shop", "Settings"};
    for (int i = 0; i < 3; ++i) {
        Button& b = Objects::CreateButton(labels[i], panel, labels[i], sprites[i], 36);
        // Rows are 100 apart and 86 high, leaving gaps of 14: the tops lie at -86, -186 and -286.
        // The locked button below continues the series at -386, so a change of step must be made
        // there too.
        b.GetComponent<RectTransform>()->Place({0.5f, 1}, {0.5f, 1}, {0, -86.0f - i * 100.0f}, {400, 86});
        std::string name = labels[i];
        b.onClick.AddListener([&screen, name] {
            if (screen.status) screen.status->SetText("Clicked <color=#ffb65e>" + name + "</color>");
        });
    }
    Button& locked = Objects::CreateButton("Locked", panel, "Locked", "ButtonGrey", 36);
    locked.GetComponent<RectTransform>()->Place({0.5f, 1}, {0.5f, 1}, {0, -386}, {400, 86});
    locked.SetInteractable(false);
    screen.status =
        &Label(panel, "Click a button", {40, -534}, {440, 40}, 24, TextAnchor::MiddleCenter, kMuted);
    // Overrides the top-left placement from Label() and pins the line to the bottom centre. Its
    // top edge is 52 above the panel's bottom, while the last button ends 58 above it.
    screen.status->GetRectTransform().Place({0.5f, 0}, {0.5f, 0}, {0, 16}, {400, 36});
}

void Texts(RectTransform& root) {
    RectTransform& panel = Panel(root, "Texts", {0, 1}, {0, 1}, {0, 0}, {0, 0}, "Rich text");
    panel.SetAnchors({0, 1}, {1, 1});
    panel.SetPivot({0.5f, 1});
    // The panel stretches between the two side columns with gaps of 30: 530 is 40 + 460 + 30 for
    // the Buttons panel and 690 is 40 + 620 + 30 for Lists. On a canvas 1920 wide that leaves 700.
    // The vertical offsets give the same height of 530 as those neighbours.
    panel.SetOffsets({530, -670}, {-690, -140});
    Label(panel,
          "Damage <color=#ffb65e>15</color> <color=#5fd6c4>+3</color>  Upgrade <color=#9be07f>MAX</color>",
          {30, -86}, {620, 40}, 28);
    Label(panel, "<color=#f3877b>Nested <color=#f6e7c8>colour</color> spans</color>, <b>unknown</b> tag",
          {30, -136}, {620, 40}, 26);
    Label(panel, "当前场景名称为：<color=#5fd6c4>关卡一</color>  间隔: 0.02", {30, -186}, {620, 40}, 28);
    Label(panel,
          "<sprite=\"CartridgeIcon\" index=0> 12   <sprite=\"CartridgeIcon\" index=1> 4   "
          "<sprite=\"CartridgeIcon\" index=2> 0",
          {30, -238}, {620, 44}, 32);
    Text& wrapped = Label(panel,
                          "Wrapped text flows to the next line at spaces, and Chinese text breaks between "
                          "characters: 僵尸从出生点出现，走向角色并在接近时攻击。",
                          {30, -296}, {620, 130}, 24, TextAnchor::UpperLeft, kMuted);
    wrapped.SetLineSpacing(1.05f);
    wrapped.GetRectTransform().SetAnchors({0, 1}, {1, 1});  // Grows with the panel on wide screens.
    // Changing the anchors changes what the offsets are measured from, so both corners are set
    // again: the same top and the same height of 130, but a right edge kept 30 inside the panel.
    wrapped.GetRectTransform().SetOffsets({30, -426}, {-30, -296});
    Image& box = Objects::CreateImage("BestFitBox", panel, "SlotFrame");
    box.GetRectTransform().Place({0, 1}, {0, 1}, {30, -420}, {300, 90});
    Text& fit = Objects::CreateText("BestFit", box.GetRectTransform(), "Best fit shrinks a long caption", 40,
                                    TextAnchor::MiddleCenter, kCream);
    fit.GetRectTransform().Stretch(14, 10, 14, 10);
    // The same size range of 12 to 40 is set on the short caption in the equal box beside this
    // one, so the two show a text that must shrink next to one with room to spare.
    fit.SetBestFit(true, 12, 40);
    Image& box2 = Objects::CreateImage("Short", panel, "SlotHighlight");
    box2.GetRectTransform().Place({0, 1}, {0, 1}, {350, -420}, {300, 90});
    Text& shortText =
        Objects::CreateText("Fit", box2.GetRectTransform(), "Short", 40, TextAnchor::MiddleCenter, kCream);
    shortText.GetRectTransform().Stretch(14, 10, 14, 10);
    shortText.SetBestFit(true, 12, 40);
}

void Bars(RectTransform& root, Screen& screen) {
    RectTransform& panel = Panel(root, "Bars", {0, 0}, {0, 0}, {40, 40}, {460, 340}, "Bars and fills");
    const char* fills[] = {"BarFillOrange", "BarFillTeal", "BarFillRed"};
    const float amounts[] = {0.72f, 0.4f, 0.15f};
    for (int i = 0; i < 3; ++i) {
        Image& bg = Objects::CreateImage("Bar", panel, "BarBackground");
        // Three rows 60 apart and 44 high, with tops at -92, -152 and -212. The last ends at -256,
        // just above the rounds label at -274.
        bg.GetRectTransform().Place({0, 1}, {0, 1}, {30, -92.0f - i * 60.0f}, {250, 44});
        Image& fill = Objects::CreateImage("Fill", bg.GetRectTransform(), fills[i]);
        fill.GetRectTransform().Stretch(3, 3, 3, 3);
        // A filled image shows a share of its sprite while its rectangle keeps its size, so the
        // bar's level is changed through the fill amount and not by resizing.
        fill.SetType(ImageType::Filled);
        fill.SetFillAmount(amounts[i]);
        // Only the first of the three bars is kept in the Screen; the others keep their starting
        // amounts.
        if (i == 0) screen.healthBar = &fill;
    }
    Image& dialBack = Objects::CreateImage("DialBack", panel, "Disc", {0.25f, 0.3f, 0.36f, 1});
    dialBack.GetRectTransform().Place({1, 1}, {1, 1}, {-30, -88}, {130, 130});
    Image& dial = Objects::CreateImage("Dial", dialBack.GetRectTransform(), "Disc");
    dial.GetRectTransform().Stretch();
    dial.SetType(ImageType::Filled);
    dial.SetFillMethod(FillMethod::Radial360);
    // 0.62 of a full circle is a sweep of about 223 degrees.
    dial.SetFillAmount(0.62f);
    screen.reloadDial = &dial;
    Text& reload = Objects::CreateText("Reload", dialBack.GetRectTransform(), "1.2", 34,
                                       TextAnchor::MiddleCenter, kCream);
    reload.GetRectTransform().Stretch();
    Label(panel, "Rounds <sprite=\"CartridgeIcon\" index=0> 18/30", {30, -274}, {400, 44}, 30);
}

void Loadout(RectTransform& root) {
    RectTransform& panel = Panel(root, "Loadout", {0, 0}, {0, 0}, {0, 0}, {0, 0}, "Loadout cells");
    panel.SetAnchors({0, 0}, {1, 0});
    panel.SetPivot({0.5f, 0});
    // Uses the same side offsets as Texts(), so both middle panels line up. Anchored to the bottom
    // edge, it spans 40 to 380, the height of 340 that Bars and Preview have.
    panel.SetOffsets({530, 40}, {-690, 380});
    const char* icons[] = {"Cartridge", "CartridgeShell", "IconCash", ""};
    for (int i = 0; i < 4; ++i) {
        Image& cell = Objects::CreateImage("Cell", panel, i == 1 ? "SlotHighlight" : "SlotFrame");
        // The step of 162 leaves 22 between cells of 140. The fourth runs from 516 to 656, which
        // fits the panel's 700 at the reference width.
        cell.GetRectTransform().Place({0, 1}, {0, 1}, {30.0f + i * 162.0f, -88}, {140, 140});
        if (*icons[i]) {
            Image& icon = Objects::CreateImage("Icon", cell.GetRectTransform(), icons[i]);
            icon.GetRectTransform().Stretch(28, 24, 28, 24);
            icon.SetPreserveAspect(true);
        }
    }
    Image& base = Objects::CreateImage("JoystickBase", panel, "JoystickBase");
    base.GetRectTransform().Place({0, 0}, {0, 0}, {30, 20}, {90, 90});
    Image& knob = Objects::CreateImage("JoystickKnob", base.GetRectTransform(), "JoystickKnob");
    // The offset from the centre shows the knob as if it were being pushed up and to the right.
    knob.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {14, 10}, {46, 46});
    Text& note = Label(panel, "Joystick, slot frames and a highlighted cell", {140, -252}, {500, 70}, 24,
                       TextAnchor::UpperLeft, kMuted);
    note.GetRectTransform().SetAnchors({0, 1}, {1, 1});  // Wider panels give it one line.
    note.GetRectTransform().SetOffsets({140, -322}, {-30, -252});
}

void Preview(RectTransform& root, Screen& screen) {
    RectTransform& panel = Panel(root, "Preview", {1, 0}, {1, 0}, {-40, 40}, {620, 340}, "Raw image");
    RectTransform& frame = Objects::CreateRect("Frame", panel);
    frame.Stretch(30, 34, 30, 84);
    RawImage& raw = Objects::CreateRawImage("Camera", frame);
    screen.previewTexture = MakePreviewTexture(320, 180);
    raw.SetTexture(screen.previewTexture, {320, 180});
    screen.preview = &raw;
    // The fitter sizes the image inside the frame rectangle, which is why that extra parent
    // exists: the frame keeps the margins and the image keeps its proportions.
    auto& fitter = raw.GetGameObject().AddComponent<AspectRatioFitter>();
    fitter.SetAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    // Matches the 320 x 180 picture made here, and also the 640 x 360 render texture that the
    // gallery's main() puts in its place, so the swap needs no new ratio.
    fitter.SetAspectRatio(16.0f / 9.0f);
}

void Lists(RectTransform& root, Screen& screen) {
    RectTransform& panel =
        Panel(root, "Lists", {1, 1}, {1, 1}, {-40, -140}, {620, 530}, "Drop-down and list");
    Dropdown& language =
        Objects::CreateDropdown("Language", panel, {"English", "简体中文", "Deutsch", "Español"});
    language.GetComponent<RectTransform>()->Place({0, 1}, {0, 1}, {30, -84}, {300, 72});
    language.onValueChanged.AddListener([&screen](int value) {
        if (screen.status) screen.status->SetText("Language " + std::to_string(value));
    });
    screen.language = &language;

    Image& window = Objects::CreateImage("ListFrame", panel, "PanelDark");
    // In the panel's width of 620 this frame starts at x = 340, 10 to the right of where the
    // drop-down ends.
    window.GetRectTransform().Place({1, 1}, {1, 1}, {-30, -84}, {250, 416});
    ScrollList& list = Objects::CreateScrollList("Weapons", window.GetRectTransform(), 10);
    list.GetComponent<RectTransform>()->Stretch(10, 10, 10, 10);
    const char* names[] = {"Pistol", "Shotgun", "Rifle", "Minigun", "Sniper", "Flamer", "Crossbow", "Rocket"};
    for (int i = 0; i < 8; ++i) {
        Button& slot = Objects::CreateButton(names[i], *list.GetContent(), names[i],
                                             i % 2 ? "ButtonSlate" : "ButtonTeal", 28);
        // Eight rows of 80 need at least 640, more than the frame's 416, so the list has something
        // to scroll.
        slot.GetGameObject().AddComponent<LayoutElement>().preferredHeight = 80;
    }
    // Lets the layout group set the height of its rows, so that the preferred heights given above
    // take effect.
    list.GetContent()->GetComponent<VerticalLayoutGroup>()->childControlHeight = true;
    screen.weapons = &list;
}

}  // namespace

// All positions are in units of the 1920 x 1080 reference canvas. Vertically, the upper panels end
// at 140 + 530 = 670 and the lower ones begin at 1080 - 380 = 700, leaving a gap of 30. Needs the
// widget theme's sprites by name, and returns the pointers that Animate() uses.
Screen Build() {
    Screen screen;
    Canvas& canvas = Objects::CreateCanvas("Gallery Canvas", {1920, 1080}, 1.0f);
    RectTransform& root = canvas.GetRectTransform();
    Text& title = Objects::CreateText("Title", root, "Brindlefort <color=#ffb65e>UI</color> gallery", 52,
                                      TextAnchor::MiddleLeft, kCream);
    title.GetRectTransform().Place({0, 1}, {0, 1}, {44, -24}, {900, 96});
    Counters(root);
    Buttons(root, screen);
    Texts(root);
    Lists(root, screen);
    Bars(root, screen);
    Loadout(root);
    Preview(root, screen);
    return screen;
}

void Animate(Screen& screen, int frame, float seconds) {
    // The caller counts from 0, so this happens once, on the third frame. Neither pointer is
    // checked, so the Screen must come from Build().
    if (frame == 2) {
        // Open the drop-down and scroll the list part way, so a still picture shows both.
        screen.language->Show();
        screen.weapons->SetVerticalNormalizedPosition(0.55f);
    }
    (void)seconds;
    // These labels are immediate-mode and have to be issued again on each frame. They show fixed
    // sample strings, the second 25 below the first, starting at half the screen height.
    const int h = Engine::Screen::Height();
    GuiStyle style;
    style.FontSize = 18;
    style.TextColor = {1, 0, 0, 1};
    Gui::Label({20, float(h / 2), 200, 50}, "FPS: 60.00", style);
    Gui::Label({20, float(h / 2 + 25), 200, 50}, "间隔: 0.02", style);
}

}  // namespace Gallery
