// The layout rules on made-up widgets and frames: each rule fires on the smallest screen that
// breaks it and stays quiet on one that keeps it.

#include "game/layout/LayoutRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using LayoutRules::Rect;
using LayoutRules::Widget;
using LayoutRules::WidgetKind;

constexpr glm::vec4 kLight{0.95f, 0.95f, 0.9f, 1.0f};

// Box and ink are the same rectangle and both sizes match, so a text made here is neither shrunk
// nor clipped; a test then changes the field its rule reads. Button stays empty until a test sets
// it.
Widget Text(std::string path, Rect ink, float px = 20.0f) {
    Widget w;
    w.Path = std::move(path);
    w.Kind = WidgetKind::Text;
    w.Box = ink;
    w.Ink = ink;
    w.Content = "Play";
    w.DesignedPx = w.RenderedPx = px;
    w.Colors = {kLight};
    return w;
}

Widget Button(std::string path, Rect box) {
    Widget w;
    w.Path = std::move(path);
    w.Kind = WidgetKind::Button;
    w.Box = box;
    // Read from w.Path, since path has already been moved from. A button names itself, and a label
    // carrying the same string belongs to it.
    w.Button = w.Path;
    return w;
}

// A dark 200 x 100 frame.
Engine::Image DarkFrame() {
    Engine::Image image(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) image.Set(x, y, {20, 24, 30, 255});
    return image;
}

// Only the rule names come back, in the order Check reports them. The frame keeps a pointer to the
// image, so the image must outlive the call; a temporary passed as the argument does.
std::vector<std::string> Rules(const std::vector<Widget>& widgets, const Engine::Image& image,
                               const LayoutRules::Words& words = {"en", {}, {}}, bool level = false) {
    LayoutRules::Frame frame;
    frame.Pixels = &image;
    frame.Level = level;
    // The colour DarkFrame paints, scaled to 0..1 (20 becomes about 0.078), so the whole dark
    // frame counts as bare clear colour once level is true.
    frame.ClearColor = {20 / 255.0f, 24 / 255.0f, 30 / 255.0f, 1.0f};
    std::vector<std::string> rules;
    for (const auto& fault : LayoutRules::Check(widgets, frame, words)) rules.push_back(fault.Rule);
    return rules;
}

TEST(LayoutRules, EachRuleFiresOnTheScreenThatBreaksIt) {
    const Engine::Image dark = DarkFrame();
    // Spans x 20..80 and y 40..60, inside the button's 10..90 and 30..80. Lying on the button is
    // no fault because label.Button names it.
    Widget label = Text("Canvas/Button/Label", {20, 40, 60, 20});
    const Widget button = Button("Canvas/Button", {10, 30, 80, 50});
    label.Button = button.Path;

    // Has no Button and crosses both the label and the button, so its case expects overlap twice.
    Widget stray = Text("Canvas/Title", {30, 45, 40, 14});
    Widget small = label;
    small.RenderedPx = 10.0f;
    Widget shrunk = label;
    shrunk.DesignedPx = 20.0f, shrunk.RenderedPx = 14.0f;
    Widget dim = label;
    dim.Colors = {{0.15f, 0.15f, 0.2f, 1.0f}};
    Widget tiny = Button("Canvas/Tiny", {120, 10, 30, 30});
    Widget overflow = label;
    overflow.Fits = false;
    Widget clipped = label;
    // The clip ends at x = 50 while the ink runs from 20 to 80, so half of the letters' width is
    // lost.
    clipped.Clipped = true, clipped.Clip = {0, 0, 50, 100}, clipped.Clipper = "Canvas/Cell";
    Widget scrolled = clipped;
    scrolled.ClipScrolls = true;
    Widget english = label;
    english.Content = "Pistol";
    // The label shows the English entry while the Chinese table has a different one for the same
    // key, which is what makes it a language fault.
    const LayoutRules::Words chinese{"zh-Hans", {{"Pistol", "Pistol"}}, {{"Pistol", "手枪"}}};
    Widget key = label;
    key.Key = "Missing";

    struct Case {
        const char* name;
        std::vector<Widget> widgets;
        std::vector<std::string> rules;
        LayoutRules::Words words{"en", {}, {}};
    };
    const Case cases[] = {
        {"a label on its own button", {button, label}, {}},
        {"a title moved over the button", {button, label, stray}, {"overlap", "overlap"}},
        {"a text set at 10 px", {button, small}, {"floor"}},
        {"a body text shrunk under 16 px", {button, shrunk}, {"floor"}},
        {"dark letters on a dark button", {button, dim}, {"contrast"}},
        {"a button of 30 x 30", {tiny}, {"target"}},
        {"a text too long for its rectangle", {button, overflow}, {"cut off"}},
        {"letters a cell cuts", {button, clipped}, {"cut off"}},
        {"letters a scroll list cuts", {button, scrolled}, {}},
        {"an English word in Chinese", {button, english}, {"language"}, chinese},
        {"a key the table lacks", {button, key}, {"language"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the whole list, so an extra fault, a repeated one or another order fails the
        // case too.
        EXPECT_EQ(Rules(c.widgets, dark, c.words), c.rules);
    }
}

TEST(LayoutRules, AModalWindowLayersTheScreen) {
    const Engine::Image dark = DarkFrame();
    const Widget hud = Text("Hud/Hint", {20, 40, 160, 20});
    Widget backdrop = Button("Window", {0, 0, 200, 100});
    // Made with the button helper, so its button name must go: Gather gives a backdrop no button
    // either.
    backdrop.Kind = WidgetKind::Backdrop, backdrop.Layer = 1, backdrop.Button.clear();
    Widget panel;
    panel.Path = "Window/Panel", panel.Kind = WidgetKind::Panel, panel.Box = {60, 20, 80, 60},
    panel.Layer = 1;
    Widget title = Text("Window/Panel/Title", {70, 60, 60, 14});
    title.Layer = 1;
    // The hint under the window is not compared with it, but shows on both sides of its panel.
    EXPECT_EQ(Rules({hud, backdrop, panel, title}, dark), std::vector<std::string>{"sticks out"});
    Widget narrow = hud;
    // Now spans x 20..100 against the panel's 60..140, so it shows on the left only; the full
    // hint, 20..180, showed on both sides.
    narrow.Ink = narrow.Box = {20, 40, 80, 20};
    EXPECT_TRUE(Rules({narrow, backdrop, panel, title}, dark).empty()) << "covered at one edge only";
}

TEST(LayoutRules, TheClearColourInALevelIsVoid) {
    Engine::Image frame = DarkFrame();
    EXPECT_EQ(Rules({}, frame, {"en", {}, {}}, true), std::vector<std::string>{"void"});
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) frame.Set(x, y, {60, 140, 50, 255});
    EXPECT_TRUE(Rules({}, frame, {"en", {}, {}}, true).empty()) << "grass everywhere";
    EXPECT_TRUE(Rules({}, DarkFrame()).empty()) << "the menu's backdrop is meant";
}

TEST(LayoutRules, ContrastAndWords) {
    EXPECT_NEAR(LayoutRules::Contrast({1, 1, 1}, {0, 0, 0}), 21.0f, 0.01f);
    EXPECT_NEAR(LayoutRules::Contrast({0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}), 1.0f, 1e-5f);
    // Tags go and the text between them stays; the sprite tag leaves nothing, so the space before
    // it meets the 12.
    EXPECT_EQ(LayoutRules::PlainText("Upgrade <color=green>MAX</color> <sprite=\"Icons\" index=0>12"),
              "Upgrade MAX 12");
    EXPECT_EQ(LayoutRules::LatinWords("升级 MAX 1/4 x FPS"), (std::vector<std::string>{"MAX", "FPS"}));
}

}  // namespace
