// Keyboard and gamepad focus: the nearest button in the pressed direction, a window over others
// keeping the focus inside it, presses that click, and a touch that hides the highlight.

#include "UIFixture.h"

#include "engine/runtime/Input.h"
#include "engine/runtime/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"

#include <map>
#include <string>

using namespace Engine;
using namespace Engine::UI;
namespace Objects = Engine::UI::UIObjects;

namespace {

class FocusTest : public UIFixture {
protected:
    FocusNavigator& focus = ui.Focus();
    std::map<std::string, int> clicks;

    Button& Add(const std::string& name, glm::vec2 centre, RectTransform* parent = nullptr) {
        Button& b = Objects::CreateButton(name, parent ? *parent : *root, name);
        At(*b.GetComponent<RectTransform>(), centre, {200, 100});
        b.onClick.AddListener([this, name] { ++clicks[name]; });
        return b;
    }
    std::string FocusedName() {
        Behaviour* b = focus.Focused();
        return b ? b->GetGameObject().GetName() : "";
    }
    // One frame through Engine::Input, as the loop runs it.
    void Frame(ScriptedInput& script, int frame) {
        if (Input::GetSource() != &script) Input::SetSource(&script);
        (void)frame;
        Input::BeginFrame();
        ui.Events().ProcessInput();
        focus.ProcessInput();
    }
};

// A 3 x 2 grid:  TL TC TR  (y 700)
//                BL BC BR  (y 400), columns at x 560, 960, 1360.
TEST_F(FocusTest, ArrowsMoveToTheNearestButtonInTheirDirectionAndStopAtTheEdge) {
    for (auto [name, at] : std::initializer_list<std::pair<const char*, glm::vec2>>{{"TL", {560, 700}},
                                                                                    {"TC", {960, 700}},
                                                                                    {"TR", {1360, 700}},
                                                                                    {"BL", {560, 400}},
                                                                                    {"BC", {960, 400}},
                                                                                    {"BR", {1360, 400}}})
        Add(name, at);
    ui.Layout();
    EXPECT_EQ(focus.Candidates().size(), 6u);
    EXPECT_FALSE(focus.IsShown());

    // The first press shows the focus nearest the screen's centre (960, 540) without moving it.
    EXPECT_TRUE(focus.Navigate({1, 0}));
    EXPECT_EQ(FocusedName(), "BC");

    struct Step {
        glm::vec2 direction;
        const char* expected;
    };
    const Step steps[] = {
        {{1, 0}, "BR"},  {{1, 0}, "BR"},  // the edge: it stays
        {{0, 1}, "TR"},  {{-1, 0}, "TC"}, {{-1, 0}, "TL"}, {{0, -1}, "BL"},
        {{0, -1}, "BL"}, {{0, 1}, "TL"},  {{1, 0}, "TC"},
    };
    for (const Step& s : steps) {
        focus.Navigate(s.direction);
        EXPECT_EQ(FocusedName(), s.expected) << s.direction.x << "," << s.direction.y;
    }
    ASSERT_NE(focus.Highlight(), nullptr);
    EXPECT_EQ(focus.Highlight()->GetTransform().GetParent(),
              &focus.Focused()->GetGameObject().GetTransform());
    EXPECT_FALSE(focus.Highlight()->GetComponent<Image>()->IsRaycastTarget());

    EXPECT_TRUE(focus.Submit());
    EXPECT_EQ(clicks["TC"], 1);
}

TEST_F(FocusTest, OnlyButtonsThatTakeInputAndAreNotCoveredCanHaveTheFocus) {
    Button& off = Add("Off", {400, 540});
    off.SetInteractable(false);
    Button& hidden = Add("Hidden", {800, 540});
    hidden.GetGameObject().SetActive(false);
    Add("Under", {1200, 540});
    Add("Open", {1600, 540});
    // A window over the right half, with a button of its own.
    Image& window = Objects::CreateImage("Window", *root, "", glm::vec4(0, 0, 0, 0.8f));
    At(*window.GetComponent<RectTransform>(), {1400, 540}, {800, 1080});
    Add("Inside", {1400, 200}, window.GetComponent<RectTransform>());
    ui.Layout();

    std::vector<std::string> names;
    for (const FocusNavigator::Candidate& c : focus.Candidates())
        names.push_back(c.Target->GetGameObject().GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Inside"}));

    // The window closes: the buttons it covered come back.
    window.GetGameObject().SetActive(false);
    ui.Layout();
    names.clear();
    for (const FocusNavigator::Candidate& c : focus.Candidates())
        names.push_back(c.Target->GetGameObject().GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Under", "Open"}));

    // A focused button that stops taking input cannot be pressed.
    focus.Navigate({1, 0});
    ASSERT_EQ(FocusedName(), "Under");
    dynamic_cast<Button*>(focus.Focused())->SetInteractable(false);
    EXPECT_FALSE(focus.Submit());
    EXPECT_EQ(clicks["Under"], 0);
}

TEST_F(FocusTest, KeysAndThePadMoveAndPressATouchHidesAndAClosedWindowTakesTheFocusAlong) {
    Add("Left", {660, 540});
    Button& right = Add("Right", {1260, 540});
    Add("Far", {1760, 540});
    ScriptedInput script;
    script.Key(1, 2, KeyCode::RightArrow);            // shows the focus (nearest the centre)
    script.Key(3, 5, KeyCode::RightArrow);            // moves it, once while held,
    script.Axes(3, 5, 1.0f, 0.0f);                    // though a held arrow drives the axes too
    script.Key(5, 6, KeyCode::Return);                // presses "Right"
    script.PadButton(7, 8, GamepadButton::DPadLeft);  // to "Left"
    script.PadButton(9, 10, GamepadButton::A);        // presses "Left"
    script.Stick(11, 13, {1.0f, 0.0f});               // one flick, held: one move
    script.Stick(15, 16, {-1.0f, 0.0f});              // back through the centre: another
    script.Hold(17, 1, {100, 100}, 1);                // a touch anywhere hides it
    script.Key(19, 20, KeyCode::Return);              // shows it again where it was
    std::vector<std::string> seen;
    for (int frame = 0; frame < 21; ++frame) {
        Frame(script, frame);
        seen.push_back(FocusedName());
    }
    const std::vector<std::string> expected = {"",      "Left", "Left", "Right", "Right", "Right", "Right",
                                               "Left",  "Left", "Left", "Left",  "Right", "Right", "Right",
                                               "Right", "Left", "Left", "",      "",      "Left",  "Left"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(clicks["Right"], 1);
    EXPECT_EQ(clicks["Left"], 1);
    EXPECT_EQ(focus.Highlight(), focus.IsShown() ? focus.Highlight() : nullptr);

    // The focused button's object goes inactive (its window closed): the focus goes too.
    focus.Navigate({1, 0});
    ASSERT_EQ(FocusedName(), "Right");
    right.GetGameObject().SetActive(false);
    ScriptedInput idle;
    Frame(idle, 0);
    EXPECT_FALSE(focus.IsShown());
    EXPECT_EQ(focus.Highlight(), nullptr);

    // Turned off, the arrows do nothing here (they walk instead).
    focus.SetEnabled(false);
    ScriptedInput arrows;
    arrows.Key(0, 1, KeyCode::LeftArrow);
    Frame(arrows, 0);
    EXPECT_FALSE(focus.IsShown());
    Input::SetSource(nullptr);
}

TEST_F(FocusTest, ADropDownOpensOnAPressAndItsEntriesTakeTheFocus) {
    Add("Above", {960, 800});
    Dropdown& choice = Objects::CreateDropdown("Choice", *root, {"Off", "On"});
    At(*choice.GetComponent<RectTransform>(), {960, 540}, {300, 68});
    int changes = 0;
    choice.onValueChanged.AddListener([&](int) { ++changes; });
    ui.Layout();
    focus.Navigate({0, -1});
    ASSERT_EQ(FocusedName(), "Choice");
    EXPECT_TRUE(focus.Submit());
    ASSERT_TRUE(choice.IsExpanded());
    ui.Layout();
    // The open list lies over everything: only its entries can have the focus now.
    for (const FocusNavigator::Candidate& c : focus.Candidates())
        EXPECT_NE(c.Target->GetGameObject().GetName(), "Above");
    ASSERT_EQ(focus.Candidates().size(), 2u);
    // The first press shows it on an entry, the next goes down to the lower one ("On"), or
    // stays there at the list's end.
    focus.Navigate({0, -1});
    focus.Navigate({0, -1});
    EXPECT_NE(FocusedName(), "Choice");
    EXPECT_TRUE(focus.Submit());
    EXPECT_FALSE(choice.IsExpanded());
    EXPECT_EQ(choice.GetValue(), 1);
    EXPECT_EQ(changes, 1);
}

}  // namespace
