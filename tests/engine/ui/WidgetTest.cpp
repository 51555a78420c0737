#include "UIFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace Engine;
using namespace Engine::UI;
namespace Objects = Engine::UI::UIObjects;

namespace {

struct Counts {
    int clicks = 0, downs = 0, ups = 0;
};

Button& CountedButton(RectTransform& parent, const char* name, Counts& counts) {
    Button& b = Objects::CreateButton(name, parent, name, "", 24);
    b.onClick.AddListener([&counts] { ++counts.clicks; });
    b.onPointerDown.AddListener([&counts] { ++counts.downs; });
    b.onPointerUp.AddListener([&counts] { ++counts.ups; });
    return b;
}

}  // namespace

TEST_F(UIFixture, RectanglesFollowTheCanvasScaleAndTransformMoves) {
    ui.SetScreenSizeOverride(glm::vec2(1280, 720));
    RectTransform& bar = Objects::CreateRect("Bar", *root);
    bar.Place({1, 1}, {1, 1}, {-40, -30}, {520, 96});
    ui.Layout();
    EXPECT_NEAR(canvas->GetScaleFactor(), 2.0f / 3.0f, 1e-6);
    glm::vec3 corners[4];
    bar.GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x, 1280 - 40 * 2.0f / 3.0f, 1e-3);  // Upper-right corner, in pixels.
    EXPECT_NEAR(corners[2].y, 720 - 30 * 2.0f / 3.0f, 1e-3);
    EXPECT_NEAR(corners[0].x, 1280 - 560 * 2.0f / 3.0f, 1e-3);

    // Placing an object at a screen position through its Transform sticks through layouts.
    RectTransform& knob = Objects::CreateRect("Knob", bar);
    knob.GetTransform().SetPosition({300, 200, 0});
    ui.Layout();
    ui.Layout();
    EXPECT_NEAR(knob.GetTransform().GetPosition().x, 300, 1e-3);
    EXPECT_NEAR(knob.GetTransform().GetPosition().y, 200, 1e-3);
    // Re-parenting keeps the anchored position, or the place on screen when asked to.
    RectTransform& cell = Objects::CreateRect("Cell", *root);
    cell.Place({0, 0}, {0, 0}, {1000, 100}, {200, 200});
    RectTransform& slot = Objects::CreateRect("Slot", *root);
    slot.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    ui.Layout();
    slot.SetParent(&cell, false);
    ui.Layout();
    EXPECT_NEAR(slot.GetTransform().GetPosition().x, (1000 + 100) * 2.0f / 3.0f, 1e-3);  // The cell's centre.
    slot.SetParent(root, true);
    ui.Layout();
    EXPECT_NEAR(slot.GetTransform().GetPosition().x, (1000 + 100) * 2.0f / 3.0f, 1e-3);
    EXPECT_NEAR(slot.GetAnchoredPosition().x, 1100 - 960 * 1.5f * 2.0f / 3.0f, 1e-2);

    // A stretched child resizes with the screen.
    RectTransform& full = Objects::CreateRect("Full", *root);
    full.Stretch(10, 10, 10, 10);
    ui.Layout();
    EXPECT_NEAR(full.GetRect().width, 1920 - 20, 1e-3);
    ui.SetScreenSizeOverride(glm::vec2(2400, 1080));
    ui.Layout();
    EXPECT_NEAR(full.GetRect().width, 2400 - 20, 1e-3);
    EXPECT_NEAR(canvas->GetScaleFactor(), 1.0f, 1e-6);
}

TEST_F(UIFixture, TopmostWidgetBySiblingOrderTakesTheHit) {
    Counts a, b;
    Button& first = CountedButton(*root, "A", a);
    Button& second = CountedButton(*root, "B", b);
    At(*first.GetComponent<RectTransform>(), {500, 500}, {200, 100});
    At(*second.GetComponent<RectTransform>(), {600, 500}, {200, 100});

    Tap({580, 500});  // In the overlap: B is the later sibling, drawn on top.
    EXPECT_EQ(b.clicks, 1);
    EXPECT_EQ(a.clicks, 0);
    Tap({420, 500});  // Only A.
    EXPECT_EQ(a.clicks, 1);

    second.GetTransform().SetAsFirstSibling();
    Tap({580, 500});
    EXPECT_EQ(a.clicks, 2);
    EXPECT_EQ(b.clicks, 1);

    // A label drawn over the buttons does not take hits; an image that is not a raycast target
    // neither.
    Text& label = Objects::CreateText("Label", *root, "over", 30);
    At(label.GetRectTransform(), {580, 500}, {300, 200});
    Image& glass = Objects::CreateImage("Glass", *root, "", {1, 1, 1, 0.2f});
    At(glass.GetRectTransform(), {580, 500}, {300, 200});
    glass.SetRaycastTarget(false);
    Tap({580, 500});
    EXPECT_EQ(a.clicks, 3);
    glass.SetRaycastTarget(true);  // Now it covers the buttons and swallows the tap.
    Tap({580, 500});
    EXPECT_EQ(a.clicks, 3);
    EXPECT_EQ(b.clicks, 1);
}

TEST_F(UIFixture, ClickNeedsDownAndUpOnTheSameWidget) {
    Counts a, b;
    Button& first = CountedButton(*root, "A", a);
    Button& second = CountedButton(*root, "B", b);
    At(*first.GetComponent<RectTransform>(), {300, 300}, {200, 100});
    At(*second.GetComponent<RectTransform>(), {800, 300}, {200, 100});

    Down({300, 300});
    EXPECT_TRUE(first.IsPressed());
    Move({1500, 900});  // Dragged off onto nothing.
    Up({1500, 900});
    EXPECT_EQ(a.downs, 1);
    EXPECT_EQ(a.ups, 1);
    EXPECT_EQ(a.clicks, 0);
    EXPECT_FALSE(first.IsPressed());

    Down({300, 300});
    Move({800, 300});
    Up({800, 300});  // Released over another button: neither clicks.
    EXPECT_EQ(a.clicks, 0);
    EXPECT_EQ(b.clicks, 0);
    EXPECT_EQ(b.downs, 0);
    EXPECT_EQ(b.ups, 0);

    Down({300, 300});
    Move({330, 310});  // Wobbling inside still clicks.
    Up({330, 310});
    EXPECT_EQ(a.clicks, 1);
}

TEST_F(UIFixture, InactiveAndNonInteractableButtonsReceiveNothing) {
    Counts counts;
    Button& button = CountedButton(*root, "A", counts);
    At(*button.GetComponent<RectTransform>(), {300, 300}, {200, 100});

    button.SetInteractable(false);
    Tap({300, 300});
    EXPECT_EQ(counts.clicks + counts.downs + counts.ups, 0);
    // Its picture still covers the screen there: the game must not act on that touch.
    Down({300, 300});
    EXPECT_TRUE(ui.Events().IsPointerConsumed(1));
    Up({300, 300});
    ui.Events().Process({});

    button.SetInteractable(true);
    button.GetGameObject().SetActive(false);
    Tap({300, 300});
    EXPECT_EQ(counts.clicks + counts.downs + counts.ups, 0);
    Down({300, 300});
    EXPECT_FALSE(ui.Events().IsPointerConsumed(1));  // Nothing there: the touch passes through.
    Up({300, 300});
    ui.Events().Process({});

    button.GetGameObject().SetActive(true);
    button.SetEnabled(false);
    Tap({300, 300});
    EXPECT_EQ(counts.clicks + counts.downs + counts.ups, 0);

    button.SetEnabled(true);
    RectTransform& holder = Objects::CreateRect("Holder", *root);
    button.GetComponent<RectTransform>()->SetParent(&holder, true);
    holder.GetGameObject().SetActive(false);
    Tap({300, 300});
    EXPECT_EQ(counts.clicks, 0);
    holder.GetGameObject().SetActive(true);
    Tap({300, 300});
    EXPECT_EQ(counts.clicks, 1);
}

TEST_F(UIFixture, TouchesOffTheUiPassThroughAndTouchesOnItAreConsumed) {
    Image& panel = Objects::CreateImage("Panel", *root);
    At(panel.GetRectTransform(), {960, 900}, {400, 200});
    Down({100, 100}, 7);
    EXPECT_FALSE(ui.Events().IsPointerConsumed(7));
    EXPECT_FALSE(ui.Events().IsPointerOverUI(std::int64_t{7}));
    Move({960, 900}, 7);  // A joystick touch wandering over a panel stays the game's.
    EXPECT_FALSE(ui.Events().IsPointerConsumed(7));
    EXPECT_TRUE(ui.Events().IsPointerOverUI(std::int64_t{7}));
    Up({960, 900}, 7);

    Down({960, 900}, 8);
    EXPECT_TRUE(ui.Events().IsPointerConsumed(8));
    Move({100, 100}, 8);
    EXPECT_TRUE(ui.Events().IsPointerConsumed(8));  // Until it lifts, even off the panel.
    Up({100, 100}, 8);
    EXPECT_TRUE(ui.Events().IsPointerConsumed(8));  // And on the lift frame itself.
    ui.Events().Process({});
    EXPECT_FALSE(ui.Events().IsPointerConsumed(8));
    EXPECT_TRUE(ui.Events().IsPointerOverUI(glm::vec2(960, 900)));
    EXPECT_FALSE(ui.Events().IsPointerOverUI(glm::vec2(960, 500)));
}

TEST_F(UIFixture, DropdownChoosesAnEntryAndReportsChanges) {
    Dropdown& dropdown = Objects::CreateDropdown("Language", *root, {"English", "简体中文", "Deutsch"});
    At(*dropdown.GetComponent<RectTransform>(), {400, 800}, {300, 60});
    std::vector<int> changes;
    dropdown.onValueChanged.AddListener([&changes](int v) { changes.push_back(v); });
    Text* caption = dropdown.GetComponentInChildren<Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), "English");

    Tap({400, 800});
    ASSERT_TRUE(dropdown.IsExpanded());
    std::vector<GameObject*> items = dropdown.ListItems();
    ASSERT_EQ(items.size(), 3u);
    ui.Layout();
    glm::vec3 corners[4];
    items[2]->GetComponent<RectTransform>()->GetWorldCorners(corners);
    EXPECT_LT(corners[1].y, 800 - 30 + 1);  // The list hangs below the drop-down.
    Tap((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    EXPECT_EQ(dropdown.GetValue(), 2);
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(caption->GetText(), "Deutsch");
    EXPECT_FALSE(dropdown.IsExpanded());
    World::Get().FlushDestroyed();

    // Choosing the same entry again changes nothing; a tap outside closes without a change.
    Tap({400, 800});
    items = dropdown.ListItems();
    ASSERT_EQ(items.size(), 3u);
    ui.Layout();
    items[2]->GetComponent<RectTransform>()->GetWorldCorners(corners);
    Tap((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    EXPECT_EQ(changes.size(), 1u);
    World::Get().FlushDestroyed();
    Tap({400, 800});
    Tap({1800, 100});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(changes.size(), 1u);

    dropdown.SetValue(99);  // Clamped to the last entry, which is already chosen.
    EXPECT_EQ(dropdown.GetValue(), 2);
    dropdown.SetValue(0);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    dropdown.SetValueWithoutNotify(1);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(caption->GetText(), "简体中文");
}

TEST_F(UIFixture, VerticalLayoutGroupStacksChildren) {
    RectTransform& box = Objects::CreateRect("Box", *root);
    box.Place({0, 0}, {0, 0}, {100, 100}, {400, 600});  // Spans y 100..700 on screen.
    auto& layout = box.GetGameObject().AddComponent<VerticalLayoutGroup>();
    layout.padding = {10, 20, 30, 40};
    layout.spacing = 5;
    RectTransform& a = Objects::CreateRect("A", box);
    a.SetSizeDelta({50, 50});
    RectTransform& hidden = Objects::CreateRect("Hidden", box);
    hidden.GetGameObject().SetActive(false);
    RectTransform& b = Objects::CreateRect("B", box);
    b.SetSizeDelta({50, 70});
    b.SetPivot({0, 0});  // Any pivot: the group places the rectangle, not the pivot.
    ui.Layout();

    glm::vec3 ca[4], cb[4];
    a.GetWorldCorners(ca);
    b.GetWorldCorners(cb);
    EXPECT_NEAR(ca[1].y, 700 - 30, 1e-3);  // Top padding.
    EXPECT_NEAR(ca[0].y, 700 - 30 - 50, 1e-3);
    EXPECT_NEAR(ca[0].x, 110, 1e-3);                // Left padding.
    EXPECT_NEAR(ca[2].x, 500 - 20, 1e-3);           // Width controlled: inner width.
    EXPECT_NEAR(cb[1].y, 700 - 30 - 50 - 5, 1e-3);  // Spacing; the inactive child takes no room.
    EXPECT_NEAR(cb[0].y, 700 - 30 - 50 - 5 - 70, 1e-3);
    EXPECT_NEAR(layout.GetPreferredHeight(), 30 + 50 + 5 + 70 + 40, 1e-3);

    // Heights from layout elements, spare room shared out, middle alignment.
    a.GetGameObject().AddComponent<LayoutElement>().preferredHeight = 100;
    b.GetGameObject().AddComponent<LayoutElement>().preferredHeight = 70;
    layout.childControlHeight = true;
    layout.childForceExpandHeight = true;
    ui.Layout();
    a.GetWorldCorners(ca);
    b.GetWorldCorners(cb);
    const float spare = 600 - (30 + 100 + 5 + 70 + 40);
    EXPECT_NEAR(ca[1].y - ca[0].y, 100 + spare / 2, 1e-3);
    EXPECT_NEAR(cb[0].y, 100 + 40, 1e-3);  // The stack now reaches the bottom padding.

    layout.childForceExpandHeight = false;
    layout.childAlignment = TextAnchor::MiddleCenter;
    layout.childForceExpandWidth = false;
    ui.Layout();
    a.GetWorldCorners(ca);
    EXPECT_NEAR(ca[1].y, 700 - 30 - spare / 2, 1e-3);

    layout.fitHeightToContent = true;
    ui.Layout();
    EXPECT_NEAR(box.GetRect().height, 30 + 100 + 5 + 70 + 40, 1e-3);
}

TEST_F(UIFixture, ScrollListDragsAndWheelsWithinItsContent) {
    ScrollList& list = Objects::CreateScrollList("List", *root, 10);
    At(*list.GetComponent<RectTransform>(), {500, 500}, {300, 400});  // y 300..700 on screen.
    Counts counts;
    for (int i = 0; i < 8; ++i) {
        Button& b = CountedButton(*list.GetContent(), "Item", counts);
        b.GetComponent<RectTransform>()->SetSizeDelta({0, 90});
    }
    ui.Layout();
    const float contentHeight = 8 * 90 + 7 * 10;
    EXPECT_NEAR(list.GetContent()->GetRect().height, contentHeight, 1e-3);
    EXPECT_NEAR(list.ScrollRange(), contentHeight - 400, 1e-3);
    EXPECT_NEAR(list.GetVerticalNormalizedPosition(), 1.0f, 1e-5);

    // A drag that starts on an entry scrolls and does not click it.
    Down({500, 650});
    Move({500, 700});
    Move({500, 800});
    Up({500, 800});
    ui.Events().Process({});
    ui.Layout();
    EXPECT_EQ(counts.clicks, 0);
    EXPECT_EQ(counts.downs, 1);
    EXPECT_EQ(counts.ups, 1);  // Released by the drag.
    const float scrolled = 1.0f - list.GetVerticalNormalizedPosition();
    EXPECT_NEAR(scrolled * list.ScrollRange(), 150, 1e-2);

    // The entries under the window moved: the one under (500, 650) now is the second.
    // Entries outside the window are clipped out of hit tests.
    EXPECT_EQ(ui.Events().Raycast({500, 250}), nullptr);

    // The wheel scrolls; both ends stop it.
    glm::vec2 mouse{500, 500};
    ui.Events().Process({}, {0, -100}, &mouse);
    ui.Layout();
    EXPECT_NEAR(list.GetVerticalNormalizedPosition(), 0.0f, 1e-5);
    ui.Events().Process({}, {0, 100}, &mouse);
    ui.Layout();
    EXPECT_NEAR(list.GetVerticalNormalizedPosition(), 1.0f, 1e-5);

    // A tap without moving still clicks an entry.
    Tap({500, 650});
    EXPECT_EQ(counts.clicks, 1);

    // Content shorter than the window never moves.
    for (size_t i = list.GetContent()->GetTransform().GetChildCount(); i-- > 2;)
        list.GetContent()->GetTransform().GetChild(i).GetGameObject().SetActive(false);
    ui.Layout();
    EXPECT_EQ(list.ScrollRange(), 0.0f);
    ui.Events().Process({}, {0, -3}, &mouse);
    ui.Layout();
    EXPECT_NEAR(list.GetVerticalNormalizedPosition(), 1.0f, 1e-5);
}

TEST_F(UIFixture, CustomPointerHandlersGetDownAndUp) {
    struct Press : Component, IPointerDownHandler, IPointerUpHandler {
        int* downs;
        int* ups;
        Press(int* d, int* u) : downs(d), ups(u) {}
        void OnPointerDown(PointerEventData&) override { ++*downs; }
        void OnPointerUp(PointerEventData&) override { ++*ups; }
    };
    int downs = 0, ups = 0;
    Image& image = Objects::CreateImage("Pressable", *root);
    At(image.GetRectTransform(), {300, 300}, {100, 100});
    // The handler sits on the parent: events bubble up from the graphic under the pointer.
    RectTransform& child = At(Objects::CreateRect("Child", image.GetRectTransform()), {0, 0}, {10, 10});
    (void)child;
    image.GetGameObject().AddComponent<Press>(&downs, &ups);
    Image& icon = Objects::CreateImage("Icon", image.GetRectTransform());
    icon.GetRectTransform().Stretch();
    Tap({300, 300});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

TEST_F(UIFixture, AScreenOfWidgetsBatchesIntoOneDraw) {
    for (int i = 0; i < 100; ++i) {
        Image& panel = Objects::CreateImage("Slot", *root, "SlotFrame");
        At(panel.GetRectTransform(), {100.0f + (i % 10) * 170.0f, 100.0f + (i / 10) * 95.0f}, {160, 90});
        Objects::CreateImage("Icon", panel.GetRectTransform(), "IconCash")
            .GetRectTransform()
            .Place({0, 0.5f}, {0, 0.5f}, {8, 0}, {60, 60});
        Text& t = Objects::CreateText("Label", panel.GetRectTransform(),
                                      "Slot <color=red>" + std::to_string(i) + "</color>", 22);
        t.GetRectTransform().Stretch(70, 0, 4, 0);
    }
    Gui::Label({20, 540, 200, 50}, "FPS: 60.00");
    const UIBatch& batch = ui.BuildBatch();
    EXPECT_EQ(batch.Commands().size(), 1u);
    EXPECT_EQ(ui.LastFrameStats().Graphics, 300);
    EXPECT_TRUE(Gui::Queue().empty());  // Drawn and cleared.
    const int rebuilt = ui.LastFrameStats().MeshesRebuilt;
    EXPECT_EQ(rebuilt, 300);
    ui.BuildBatch();
    EXPECT_EQ(ui.LastFrameStats().MeshesRebuilt, 0);  // Nothing changed: nothing rebuilt.

    RawImage& raw = Objects::CreateRawImage("Raw", *root);
    raw.SetTexture(77u, {16, 16});
    Objects::CreateImage("Top", *root);
    ui.BuildBatch();
    EXPECT_EQ(ui.BuildBatch().Commands().size(), 3u);  // Atlas, the raw texture, atlas again.
}
