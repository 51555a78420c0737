/*
 * Checks widgets through whole passes of the UI: canvas scale, text fitting, immediate labels,
 * aspect fitting, cloned buttons and clicks. The tests place widgets on the fixture's canvas, run
 * Layout or BuildBatch, and then read back rectangles, font sizes, vertices or draw records. At
 * the fixture's 1920x1080 one canvas unit is one pixel, so positions can be compared directly.
 * Clicks come from the fixture's pointer helpers, except in the last test, which sends touches
 * through the input service.
 */
#include "UIFixture.h"

#include "engine/runtime/Input.h"
#include "engine/scene/Prefabs.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

using namespace Engine;
using namespace Engine::UI;
namespace Objects = Engine::UI::UIObjects;

// The height alone sets the scale: 720 / 1080 gives 2/3, while 2400x1080 stays at 1 and simply
// gets a wider canvas.
TEST_F(UIFixture, CanvasScaleFactorFollowsTheScreen) {
    const struct {
        glm::vec2 screen;
        float scale;
    } cases[] = {
        {{1280, 720}, 2.0f / 3.0f}, {{2400, 1080}, 1.0f}, {{1920, 1080}, 1.0f}, {{3200, 1440}, 4.0f / 3.0f}};
    for (const auto& c : cases) {
        ui.SetScreenSizeOverride(c.screen);
        ui.Layout();
        EXPECT_NEAR(canvas->GetScaleFactor(), c.scale, 1e-5) << c.screen.x << "x" << c.screen.y;
        // The canvas is measured in units, so its width times the scale must give pixels again:
        // 3200 pixels at 4/3 are 2400 units.
        EXPECT_NEAR(root->GetRect().width * canvas->GetScaleFactor(), c.screen.x, 1e-2);
        EXPECT_NEAR(root->GetRect().height, 1080.0f, 1e-2);  // Height matched: always 1080 units high.
    }
}

TEST_F(UIFixture, TextShrinksToFitAndReportsItsPreferredHeight) {
    Text& text = Objects::CreateText("Caption", *root, "A caption far too long for its little box", 40);
    text.GetRectTransform().SetSizeDelta({200, 60});
    text.SetBestFit(true, 10, 40);
    ui.BuildBatch();
    EXPECT_LT(text.GetRenderedFontSize(), 40);
    EXPECT_GE(text.GetRenderedFontSize(), 10);
    // A short text goes back to the largest size, so the size is found afresh and does not stay at
    // what the long text needed.
    text.SetText("Hi");
    ui.BuildBatch();
    EXPECT_EQ(text.GetRenderedFontSize(), 40);

    // With best fit off the size stays at 20, and the width decides the number of lines: several
    // in a box 200 wide, one in a box 2000 wide.
    text.SetBestFit(false);
    text.SetFontSize(20);
    text.SetText("one two three four five six seven eight nine ten");
    ui.BuildBatch();
    const float twoOrMoreLines = text.GetPreferredHeight();
    text.GetRectTransform().SetSizeDelta({2000, 60});
    ui.BuildBatch();
    // Two lines are about twice as high as one, so a factor of 1.5 tells them apart without
    // relying on the font's exact line height.
    EXPECT_GT(twoOrMoreLines, text.GetPreferredHeight() * 1.5f);
}

// What a layout check reads back: where a text's letters went, whether they fitted, in which
// colours, and every graphic of the draw with its placement and its clipping parent's rectangle.
TEST_F(UIFixture, TheLastDrawTellsWhereTextsAndGraphicsWent) {
    ui.SetScreenSizeOverride(glm::vec2(1920, 1080));
    // The cell is a bare rectangle with no graphic, so it clips its child but does not appear in
    // the list of drawn widgets.
    RectTransform& cell = Objects::CreateRect("Cell", *root);
    cell.Place({0, 0}, {0, 0}, {100, 100}, {300, 100});
    cell.SetClipsChildren(true);
    Text& text = Objects::CreateText("Caption", cell, "Hi <color=#ff0000>there</color>", 30,
                                     TextAnchor::MiddleLeft, {1, 1, 1, 1});
    text.GetRectTransform().Stretch();
    Image& back = Objects::CreateImage("Back", *root);
    back.GetRectTransform().Place({0, 0}, {0, 0}, {0, 0}, {50, 50});
    ui.BuildBatch();

    const TextInk& ink = text.LastInk();
    EXPECT_TRUE(ink.Fits);
    const Rect box = text.GetRectTransform().GetRect();
    EXPECT_GT(ink.Bounds.width, 40.0f);
    EXPECT_LT(ink.Bounds.width, box.width);
    EXPECT_GE(ink.Bounds.x, box.x - 0.5f);
    EXPECT_LT(ink.Bounds.height, box.height);
    // One entry for a colour, not one for a letter, in the order the text uses them.
    EXPECT_EQ(ink.Colors, (std::vector<glm::vec4>{{1, 1, 1, 1}, {1, 0, 0, 1}}));

    const auto& drawn = ui.LastDrawn();
    // The cell was created before the image, so its text is drawn first and the image second.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].Widget.Get(), &text);
    EXPECT_TRUE(drawn[0].Clipped);
    EXPECT_EQ(drawn[0].Clip, (Rect{100, 100, 300, 100})) << "the cell's rectangle, screen pixels";
    EXPECT_EQ(drawn[1].Widget.Get(), &back) << "drawn after, on top";
    EXPECT_FALSE(drawn[1].Clipped);

    // Without wrapping the text is one line, far wider than the cell's 300 units.
    text.SetWrap(false);
    text.SetText("A caption far too long for its little box, and longer still than that");
    ui.BuildBatch();
    EXPECT_FALSE(text.LastInk().Fits);
    text.SetText("");
    ui.BuildBatch();
    EXPECT_EQ(text.LastInk().Bounds.width, 0.0f) << "nothing drew";
}

TEST_F(UIFixture, ImmediateLabelsDrawInScreenPixelsFromTheTopLeft) {
    ui.SetScreenSizeOverride(glm::vec2(1920, 1080));
    GuiStyle style;
    style.FontSize = 18;
    style.TextColor = {1, 0, 0, 1};
    // The label's y counts down from the top of the screen, while the vertices count up from the
    // bottom: its top edge is at 1080 - 540 = 540 there.
    Gui::Label({20, 540, 100, 50}, "FPS: 50.00", style);
    const UIBatch& batch = ui.BuildBatch();
    ASSERT_FALSE(batch.Vertices().empty());
    // Starts inside out, beyond any vertex, so that the first vertex sets both corners.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const UIVertex& v : batch.Vertices()) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_EQ(v.color, PackColor({1, 0, 0, 1}));
    }
    EXPECT_GE(lo.x, 20.0f);
    EXPECT_LE(hi.y, 1080.0f - 540.0f + 0.5f);  // Top edge at y 540 from the top.
    // The glyphs must start within 8 pixels of the label's top edge, so text centred in the
    // 50-pixel box or set at its bottom would fail.
    EXPECT_GT(hi.y, 1080.0f - 540.0f - 8.0f);
    EXPECT_LT(hi.y - lo.y, 24.0f);                    // 18-pixel glyphs, unscaled.
    EXPECT_TRUE(ui.BuildBatch().Vertices().empty());  // Gone the next frame unless asked again.
}

TEST_F(UIFixture, RawImageFitsItsAspectAndShowsTheTextureUpright) {
    RectTransform& frame = Objects::CreateRect("Frame", *root);
    frame.Place({0, 0}, {0, 0}, {0, 0}, {800, 200});
    RawImage& raw = Objects::CreateRawImage("Raw", frame);
    // The id is just a number to find again in the draw command; the batch is built here but never
    // drawn.
    raw.SetTexture(5u, {1920, 1080});
    auto& fitter = raw.GetGameObject().AddComponent<AspectRatioFitter>();
    fitter.SetAspectRatio(1920.0f / 1080.0f);
    ui.Layout();
    // At first the image fits inside the 800x200 frame: the height of 200 is the limit, and the
    // width becomes 200 * 16 / 9, about 355.6.
    EXPECT_NEAR(raw.GetRectTransform().GetRect().height, 200, 1e-3);
    EXPECT_NEAR(raw.GetRectTransform().GetRect().width, 200 * 1920.0f / 1080.0f, 1e-2);
    // Now it must cover the frame: the width of 800 is the limit, and the height becomes 800 * 9 /
    // 16 = 450, more than the frame's 200.
    fitter.SetAspectMode(AspectRatioFitter::AspectMode::EnvelopeParent);
    ui.Layout();
    EXPECT_NEAR(raw.GetRectTransform().GetRect().width, 800, 1e-3);
    EXPECT_NEAR(raw.GetRectTransform().GetRect().height, 450, 1e-2);

    const UIBatch& batch = ui.BuildBatch();
    ASSERT_EQ(batch.Commands().size(), 1u);
    EXPECT_EQ(batch.Commands()[0].texture, 5u);
    // GL textures store their bottom row first: the bottom edge samples v = 0.
    for (const UIVertex& v : batch.Vertices()) {
        // 100 is the middle of the frame's height, with the image's lower edge below it and its
        // upper edge above.
        const bool bottom = v.position.y < 100.0f;
        EXPECT_EQ(v.uv.y, bottom ? 0.0f : 1.0f);
    }
}

TEST_F(UIFixture, ClonedButtonsTintTheirOwnGraphicAndClickOnTheirOwn) {
    int clicks = 0;
    Button& original = Objects::CreateButton("Original", *root, "Go", "ButtonOrange");
    original.GetComponent<RectTransform>()->Place({0, 0}, {0.5f, 0.5f}, {300, 300}, {200, 100});
    // The target is a component of the button's own object, so the clone must point to its own
    // image; otherwise disabling the copy would tint the original.
    original.SetTargetGraphic(original.GetComponent<Image>());
    GameObject& copyObject = Instantiate(original.GetGameObject(), &root->GetTransform());
    Button& copy = *copyObject.GetComponent<Button>();
    // Moved well clear of the original, which spans x 200 to 400, so the tap at 900 can reach the
    // copy alone.
    copy.GetComponent<RectTransform>()->SetAnchoredPosition({900, 300});
    EXPECT_EQ(copy.GetTargetGraphic(), copyObject.GetComponent<Image>());
    copy.onClick.RemoveAllListeners();
    copy.onClick.AddListener([&clicks] { ++clicks; });
    copy.SetInteractable(false);
    EXPECT_EQ(original.GetComponent<Image>()->GetTransitionTint(), glm::vec4(1.0f));
    EXPECT_EQ(copyObject.GetComponent<Image>()->GetTransitionTint(), copy.colors.Disabled);
    // Enabled again before the tap, as the click is expected to count.
    copy.SetInteractable(true);
    Tap({900, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIFixture, AClickThatDestroysItsButtonIsSafe) {
    Button& button = Objects::CreateButton("Close", *root, "X");
    button.GetComponent<RectTransform>()->Place({0, 0}, {0.5f, 0.5f}, {300, 300}, {100, 100});
    int clicks = 0;
    button.onClick.AddListener([&] {
        ++clicks;
        // Destroy leaves the object alive until FlushDestroyed, so the button still exists while
        // its own click is being handled.
        Destroy(button.GetGameObject());
    });
    Tap({300, 300});
    World::Get().FlushDestroyed();
    // A second tap at the same place, now that the button is gone: the count must stay at 1.
    Tap({300, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.Events().Raycast({300, 300}), nullptr);
    ui.BuildBatch();       // Nothing left dangling in the draw or hit lists.
    World::Get().Reset();  // Canvases gone with the world, however it ends.
    EXPECT_TRUE(ui.BuildBatch().Vertices().empty());
    EXPECT_EQ(ui.Events().Raycast({300, 300}), nullptr);
}

TEST_F(UIFixture, TouchesFromTheInputServiceReachButtons) {
    // The input state is shared by the whole process, so it is cleared here and again at the end
    // to keep touches from passing between tests.
    Input::Reset();
    int clicks = 0;
    Button& button = Objects::CreateButton("Play", *root, "Play");
    button.GetComponent<RectTransform>()->Place({0, 0}, {0.5f, 0.5f}, {300, 300}, {200, 100});
    button.onClick.AddListener([&clicks] { ++clicks; });
    // One frame in the loop's order: the input service takes in the touches first, then the UI
    // reads them.
    auto frame = [&] {
        Input::BeginFrame();
        ui.Events().ProcessInput();
    };
    // The two flags are press and release. The touch waits in the input service until the next
    // frame() call.
    Input::DeviceTouch(3, {300, 300}, true, false);
    frame();
    EXPECT_TRUE(ui.Events().IsPointerConsumed(3));
    EXPECT_TRUE(button.IsPressed());
    // The release is 5 pixels from the press but still on the button, so it counts as a click.
    Input::DeviceTouch(3, {305, 300}, false, true);
    frame();
    EXPECT_EQ(clicks, 1);
    // A frame with no touch: the UI gives up its claim on finger 3.
    frame();
    EXPECT_FALSE(ui.Events().IsPointerConsumed(3));

    // A finger elsewhere is the game's.
    Input::DeviceTouch(4, {1500, 200}, true, false);
    frame();
    EXPECT_FALSE(ui.Events().IsPointerConsumed(4));
    Input::DeviceTouch(4, {1500, 200}, false, true);
    frame();
    Input::Reset();
}
