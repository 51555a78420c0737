/*
 * Builds ready-made UI objects in code, from bare rectangles up to buttons, dropdowns and scroll
 * lists. The larger builders are stacked on the smaller ones: CreateRect makes the object under
 * its parent, CreateImage and CreateText add a graphic, and the widgets add behaviour and children
 * to those. Each returns a reference to the main component, through which the caller goes on to
 * position and adjust the object.
 */
#include "engine/ui/UIObjects.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine::UI::UIObjects {
namespace {

const glm::vec4 kCream{0.97f, 0.92f, 0.8f, 1.0f};

// An empty name leaves the Image without a sprite, which suits plain coloured boxes. A border on a
// single side is enough to switch to Sliced; otherwise the Image keeps the type it started with.
void UseSprite(Image& image, const std::string& sprite) {
    if (sprite.empty()) return;
    image.SetSprite(sprite);
    if (image.GetSprite()->border != glm::vec4(0.0f)) image.SetType(ImageType::Sliced);
}

}  // namespace

// The rectangle and the configured scaler are already on the object when the Canvas is added, so
// keep that order if the Canvas comes to look for them.
Canvas& CreateCanvas(const std::string& name, glm::vec2 reference, float match) {
    GameObject& go = GameObject::Create(name);
    go.AddComponent<RectTransform>();
    CanvasScaler& scaler = go.AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution(reference);
    scaler.SetMatchWidthOrHeight(match);
    return go.AddComponent<Canvas>();
}

RectTransform& CreateRect(const std::string& name, RectTransform& parent) {
    GameObject& go = GameObject::Create(name, &parent.GetTransform());
    return go.AddComponent<RectTransform>();
}

Image& CreateImage(const std::string& name, RectTransform& parent, const std::string& sprite,
                   glm::vec4 color) {
    RectTransform& rt = CreateRect(name, parent);
    Image& image = rt.GetGameObject().AddComponent<Image>();
    UseSprite(image, sprite);
    image.SetColor(color);
    return image;
}

RawImage& CreateRawImage(const std::string& name, RectTransform& parent) {
    return CreateRect(name, parent).GetGameObject().AddComponent<RawImage>();
}

// Wrapping, rich text and best fit keep their defaults, so callers that need something else set it
// on the result. A font size below 1 is raised to 1 by SetFontSize.
Text& CreateText(const std::string& name, RectTransform& parent, const std::string& content, int fontSize,
                 TextAnchor alignment, glm::vec4 color) {
    Text& text = CreateRect(name, parent).GetGameObject().AddComponent<Text>();
    text.SetText(content);
    text.SetFontSize(fontSize);
    text.SetAlignment(alignment);
    text.SetColor(color);
    return text;
}

LocalizedText& CreateLocalizedText(const std::string& name, RectTransform& parent, const std::string& key,
                                   int fontSize, TextAnchor alignment, glm::vec4 color) {
    auto& text = CreateRect(name, parent).GetGameObject().AddComponent<LocalizedText>();
    text.SetFontSize(fontSize);
    text.SetAlignment(alignment);
    text.SetColor(color);
    // Takes a key in place of the words themselves, and sets it once the font size, alignment and
    // colour are in place.
    text.SetKey(key);
    return text;
}

Button& CreateButton(const std::string& name, RectTransform& parent, const std::string& label,
                     const std::string& sprite, int fontSize) {
    Image& image = CreateImage(name, parent, sprite);
    // The Button sits on the same object as its Image, while the label is a child. Text turns off
    // its own raycast target, so the label does not catch clicks meant for the button.
    Button& button = image.GetGameObject().AddComponent<Button>();
    Text& text =
        CreateText("Label", image.GetRectTransform(), label, fontSize, TextAnchor::MiddleCenter, kCream);
    // The bevel sits below the face: centre the label on the face, not the whole sprite.
    text.GetRectTransform().Stretch(12, 10, 12, 4);
    // Keeps a long label on one line instead of wrapping it inside the face; a newline in the
    // label still starts a new line.
    text.SetWrap(false);
    return button;
}

Dropdown& CreateDropdown(const std::string& name, RectTransform& parent,
                         const std::vector<std::string>& options, int fontSize) {
    Image& image = CreateImage(name, parent, "ButtonSlate");
    Dropdown& dropdown = image.GetGameObject().AddComponent<Dropdown>();
    // The caption is created empty and handed to the dropdown further down.
    Text& caption =
        CreateText("Label", image.GetRectTransform(), "", fontSize, TextAnchor::MiddleLeft, kCream);
    caption.GetRectTransform().Stretch(22, 8, 64, 4);
    caption.SetWrap(false);
    // The arrow is optional: without a sprite of that name the dropdown simply has none. The
    // lookup comes first because UseSprite reads the sprite back as soon as it is set.
    if (UISystem::Get().Sprites().Find("Arrow")) {
        Image& arrow = CreateImage("Arrow", image.GetRectTransform(), "Arrow");
        arrow.GetRectTransform().Place({1, 0.5f}, {1, 0.5f}, {-24, 3}, {28, 20});
        // Unlike Text, an Image does not get its raycast target switched off by these builders, so
        // it is done here to let clicks on the arrow reach the dropdown's own image.
        arrow.SetRaycastTarget(false);
    }
    // The caption is connected before the options arrive, so the dropdown already has its text to
    // work with when SetOptions runs.
    dropdown.SetCaptionText(&caption);
    dropdown.SetOptions(options);
    return dropdown;
}

// Builds two nested rectangles: the window, which carries the ScrollList, and a "Content" child
// that holds the entries. Entries belong under the content, where the layout group stacks them.
ScrollList& CreateScrollList(const std::string& name, RectTransform& parent, float spacing) {
    RectTransform& window = CreateRect(name, parent);
    // A see-through graphic, so drags and the wheel land on the window between entries too.
    window.GetGameObject().AddComponent<Image>().SetColor({0, 0, 0, 0});
    ScrollList& list = window.GetGameObject().AddComponent<ScrollList>();
    RectTransform& content = CreateRect("Content", window);
    // Anchoring to both ends of the top edge, with the pivot at the top centre, keeps the content
    // as wide as the window and lets it grow downwards from the top.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetAnchoredPosition({0, 0});
    content.SetSizeDelta({0, 0});
    VerticalLayoutGroup& layout = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
    layout.spacing = spacing;
    // The content starts with a height of zero, so its real height has to come from the entries
    // through the layout group.
    layout.fitHeightToContent = true;
    list.SetContent(&content);
    return list;
}

}  // namespace Engine::UI::UIObjects
