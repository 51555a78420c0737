/*
 * Holds a choice from a list of strings and builds the open list from ordinary UI objects each
 * time it is shown. A click toggles between Show and Hide; Show puts a blocker and then a list
 * panel under the canvas, with one button per option, and a click on a button sets the value and
 * hides the list. These objects are held by handles, which Hide discards. Changes to the options
 * or the value end in RefreshShownValue, so the caption follows them.
 */
#include "engine/ui/Dropdown.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

namespace Engine::UI {
namespace {

// Covers the canvas under an open list: a click outside the list closes it and goes nowhere else.
class DropdownBlocker : public Component, public IPointerClickHandler {
public:
    explicit DropdownBlocker(Dropdown* owner) : _owner(owner) {}
    void OnPointerClick(PointerEventData&) override {
        if (Dropdown* d = _owner.Get()) d->Hide();
    }

private:
    // A handle rather than a pointer, so a click that comes after the drop-down is gone does
    // nothing.
    Handle<Dropdown> _owner;
};

GameObject& UIChild(const char* name, Transform& parent) {
    GameObject& go = GameObject::Create(name, &parent);
    go.AddComponent<RectTransform>();
    return go;
}

void SetSpriteIfKnown(Image& image, const std::string& sprite) {
    if (const Sprite* s = UISystem::Get().Sprites().Find(sprite)) {
        image.SetSprite(s);
        image.SetType(ImageType::Sliced);
    }
}

// Destruction can stay pending, so the object is switched off first and disappears at once.
// Clearing the handle makes a repeated call harmless.
void Discard(Handle<GameObject>& handle) {
    if (GameObject* go = handle.Get()) {
        go->SetActive(false);
        Destroy(*go);
    }
    handle = nullptr;
}

}  // namespace

void Dropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    // With three options a held value of 5 becomes 2. With none, the inner max keeps the upper
    // bound at 0, as clamp needs a range that is not reversed. Listeners are not told, even if the
    // value moves.
    _value = std::clamp(_value, 0, std::max(0, int(_options.size()) - 1));
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::SetValueWithoutNotify(int value) {
    _value = std::clamp(value, 0, std::max(0, int(_options.size()) - 1));
    RefreshShownValue();
}

void Dropdown::SetValue(int value) {
    const int old = _value;
    SetValueWithoutNotify(value);
    // Compared after clamping: with three options and value 2, SetValue(9) ends at 2 again and
    // raises no event.
    if (_value != old) onValueChanged.Invoke(_value);
}

void Dropdown::SetCaptionText(Text* caption) {
    _caption = caption;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = _caption;
    if (!caption) caption = GetComponentInChildren<Text>(true);
    if (!caption) return;
    // With no options _value is 0, which fails this test and blanks the caption.
    caption->SetText(_value < int(_options.size()) ? _options[_value] : std::string());
}

bool Dropdown::IsExpanded() const {
    GameObject* list = _list.Get();
    return list && list->ActiveSelf() && !list->IsDestroyPending();
}

std::vector<GameObject*> Dropdown::ListItems() const {
    std::vector<GameObject*> items;
    if (!IsExpanded()) return items;
    for (const auto& item : _items)
        if (GameObject* go = item.Get()) items.push_back(go);
    return items;
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!_interactable || !IsActiveAndEnabled()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

// The open list is a child of the canvas, not of this object, so it would stay visible if it were
// not closed here.
void Dropdown::OnDisable() { Hide(); }

void Dropdown::OnCloned(const CloneMap& map) {
    _caption = map.Remap(_caption);
    // An open list belongs to the original.
    _list = nullptr;
    // The handles are dropped without destroying anything; if they were kept, the copy's Hide
    // would tear down the original's list.
    _blocker = nullptr;
    _items.clear();
}

void Dropdown::Show() {
    Hide();
    Canvas* canvas = GetComponentInParent<Canvas>();
    RectTransform* self = GetComponent<RectTransform>();
    if (!canvas || !self || _options.empty()) return;
    // The corners and rectangles read below must reflect the current layout, not one from before
    // recent changes.
    UISystem::Get().Layout();
    RectTransform& root = canvas->GetRectTransform();
    Transform& rootTransform = canvas->GetTransform();

    // Made before the list, so the list is the later sibling and lies over it.
    GameObject& blocker = UIChild("Dropdown Blocker", rootTransform);
    blocker.GetComponent<RectTransform>()->Stretch();
    // Fully transparent, yet needed: raycasts find graphics, so without an image the blocker would
    // catch no clicks.
    blocker.AddComponent<Image>().SetColor({0, 0, 0, 0});
    blocker.AddComponent<DropdownBlocker>(this);
    _blocker = blocker;

    // The list hangs below the drop-down, or above it when the screen ends first.
    glm::vec3 corners[4];
    self->GetWorldCorners(corners);
    const glm::vec2 bottomLeft = root.ScreenToLocal(glm::vec2(corners[0]));
    const glm::vec2 topLeft = root.ScreenToLocal(glm::vec2(corners[1]));
    // Converts from the drop-down's units to the root's: a width of 200 at scale 3 under a root at
    // scale 1.5 becomes 400.
    const float width = self->GetRect().width * self->GetTransform().GetLossyScale().x /
                        root.GetTransform().GetLossyScale().x;
    const float padding = 10.0f, spacing = 6.0f;
    // Three items of height 40 need 20 + 120 + 12 = 152. The early return on empty options keeps
    // the unsigned size() - 1 from wrapping.
    const float height =
        padding * 2 + float(_options.size()) * itemHeight + spacing * float(_options.size() - 1);
    const bool below = bottomLeft.y - height >= root.GetRect().y;

    GameObject& list = UIChild("Dropdown List", rootTransform);
    RectTransform& listRect = *list.GetComponent<RectTransform>();
    // The pivot is the corner that touches the drop-down: top-left when hanging down from its
    // bottom edge, bottom-left when growing up from its top edge.
    listRect.Place({0.5f, 0.5f}, below ? glm::vec2(0, 1) : glm::vec2(0, 0), below ? bottomLeft : topLeft,
                   {width, height});
    Image& panel = list.AddComponent<Image>();
    panel.SetColor({0.96f, 0.91f, 0.78f, 1});
    SetSpriteIfKnown(panel, listSprite);
    // The panel colour is for the plain rectangle; white leaves a sprite's own colours untinted.
    if (panel.GetSprite()) panel.SetColor(glm::vec4(1.0f));
    auto& layout = list.AddComponent<VerticalLayoutGroup>();
    layout.padding = {padding, padding, padding, padding};
    layout.spacing = spacing;
    layout.childControlHeight = true;
    _list = list;

    Handle<Dropdown> owner(this);
    _items.clear();
    for (size_t i = 0; i < _options.size(); ++i) {
        GameObject& item = UIChild("Item", list.GetTransform());
        item.AddComponent<LayoutElement>().preferredHeight = itemHeight;
        Image& background = item.AddComponent<Image>();
        background.SetColor(int(i) == _value ? glm::vec4(0.95f, 0.54f, 0.18f, 1)
                                             : glm::vec4(0.18f, 0.24f, 0.3f, 1));
        SetSpriteIfKnown(background, int(i) == _value ? itemSelectedSprite : itemSprite);
        if (background.GetSprite()) background.SetColor(glm::vec4(1.0f));
        Button& button = item.AddComponent<Button>();
        const int index = int(i);
        button.onClick.AddListener([owner, index] {
            if (Dropdown* d = owner.Get()) {
                d->SetValue(index);
                d->Hide();
            }
        });
        GameObject& label = UIChild("Label", item.GetTransform());
        label.GetComponent<RectTransform>()->Stretch(18, 4, 18, 4);
        Text& text = label.AddComponent<Text>();
        text.SetText(_options[i]);
        text.SetFontSize(itemFontSize);
        text.SetAlignment(TextAnchor::MiddleLeft);
        text.SetWrap(false);
        text.SetColor({0.97f, 0.92f, 0.8f, 1});
        _items.emplace_back(item);
    }
}

// Does nothing when no list is open, which Show and OnDisable rely on.
void Dropdown::Hide() {
    Discard(_list);
    Discard(_blocker);
    _items.clear();
}

}  // namespace Engine::UI
