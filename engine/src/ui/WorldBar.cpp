/*
 * Builds and drives a bar floating in the world: a background, a horizontal fill and a text on one
 * WorldCanvas. The parts are made on demand by EnsureBuilt, which the accessors call, so
 * properties can be set before Awake has run. Values such as fill, colours and text are not stored
 * here but live in the parts themselves; only the world size is kept, and ApplySize turns it into
 * a canvas size and scale.
 */
#include "engine/ui/WorldBar.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/WorldCanvas.h"

#include <cmath>
#include <stdexcept>

namespace Engine::UI {

namespace {

// The fill sits inside the background by this much, in canvas units, so a frame shows.
constexpr float kInset = 2.0f;

}  // namespace

void WorldBar::Awake() { EnsureBuilt(); }

// Does nothing while the four references are alive. It is const so that getters can build too.
void WorldBar::EnsureBuilt() const {
    if (_fill && _background && _text && _canvas) return;
    GameObject& object = GetGameObject();
    WorldCanvas* canvas = object.GetComponent<WorldCanvas>();
    // A WorldCanvas already on the object is reused, along with its settings other than size and
    // scale.
    _canvas = canvas ? *canvas : object.AddComponent<WorldCanvas>();
    RectTransform& root = _canvas->GetRectTransform();
    // Made before the fill and the text, because later siblings are drawn over earlier ones.
    _background = UIObjects::CreateImage("Background", root, {}, {0.1f, 0.1f, 0.1f, 0.8f});
    _background->GetRectTransform().Stretch();
    _background->SetRaycastTarget(false);
    _fill = UIObjects::CreateImage("Fill", root, {}, {0.2f, 0.8f, 0.2f, 1.0f});
    _fill->GetRectTransform().Stretch(kInset, kInset, kInset, kInset);
    // The filled type lets the fill amount cut the image from the left, so the rectangle itself
    // keeps its size.
    _fill->SetType(ImageType::Filled);
    _fill->SetFillMethod(FillMethod::Horizontal);
    _fill->SetFillOrigin(FillOrigin::Left);
    _fill->SetRaycastTarget(false);
    // The font size follows the fixed canvas height, so it needs no change when the bar is
    // resized.
    _text = UIObjects::CreateText("Text", root, "", int(kCanvasHeight * 0.75f), TextAnchor::MiddleCenter);
    _text->GetRectTransform().Stretch();
    _text->SetWrap(false);
    _text->SetRaycastTarget(false);
    // Runs once the canvas exists, as ApplySize uses it directly.
    ApplySize();
}

// Points the copy at its own parts. Without this its references would still be alive but belong to
// the original, so EnsureBuilt would be content and SetFill would change the wrong bar.
void WorldBar::OnCloned(const CloneMap& map) {
    _canvas = map.Remap(_canvas);
    _background = map.Remap(_background);
    _fill = map.Remap(_fill);
    _text = map.Remap(_text);
}

// Keeps the bar's proportions: a world size of 2 by 0.25 gives a canvas eight times as wide as it
// is high. _size.y must be above 0, which SetSize enforces.
void WorldBar::ApplySize() const {
    // The height is fixed in canvas units (the text's resolution); the scale makes it _size.
    const float scale = _size.y / kCanvasHeight;
    _canvas->SetWorldScale(scale);
    _canvas->SetSize({_size.x / scale, kCanvasHeight});
}

void WorldBar::SetSize(glm::vec2 worldSize) {
    // Written as a negated test so that NaN is refused as well.
    if (!(worldSize.x > 0.0f && worldSize.y > 0.0f))
        throw std::invalid_argument("WorldBar::SetSize: the bar '" + GetGameObject().GetName() +
                                    "' needs a width and a height above 0");
    // Stored first, because EnsureBuilt sizes a newly built bar from it. The ApplySize call after
    // it covers a bar that was already built.
    _size = worldSize;
    EnsureBuilt();
    ApplySize();
}

float WorldBar::GetFill() const { return GetFillImage().GetFillAmount(); }
void WorldBar::SetFill(float fraction) {
    // NaN (0 / 0 of a full bar) reads as empty rather than as whatever the clamp makes of it.
    GetFillImage().SetFillAmount(std::isnan(fraction) ? 0.0f : fraction);
}
const std::string& WorldBar::GetText() const { return GetLabel().GetText(); }
void WorldBar::SetText(std::string text) { GetLabel().SetText(std::move(text)); }

glm::vec4 WorldBar::GetFillColor() const { return GetFillImage().GetColor(); }
void WorldBar::SetFillColor(glm::vec4 color) { GetFillImage().SetColor(color); }
glm::vec4 WorldBar::GetBackgroundColor() const { return GetBackground().GetColor(); }
void WorldBar::SetBackgroundColor(glm::vec4 color) { GetBackground().SetColor(color); }
glm::vec4 WorldBar::GetTextColor() const { return GetLabel().GetColor(); }
void WorldBar::SetTextColor(glm::vec4 color) { GetLabel().SetColor(color); }

glm::vec3 WorldBar::GetOffset() const { return GetCanvas().GetOffset(); }
void WorldBar::SetOffset(glm::vec3 offset) { GetCanvas().SetOffset(offset); }
bool WorldBar::IsVisible() const { return GetCanvas().IsEnabled(); }
// Hides the bar through its canvas's enabled flag, which BuildWorld tests, so the parts keep their
// values.
void WorldBar::SetVisible(bool visible) { GetCanvas().SetEnabled(visible); }

// These accessors build whatever is needed first, so the reference they return is to a live part.
WorldCanvas& WorldBar::GetCanvas() const {
    EnsureBuilt();
    return *_canvas;
}
Image& WorldBar::GetFillImage() const {
    EnsureBuilt();
    return *_fill;
}
Image& WorldBar::GetBackground() const {
    EnsureBuilt();
    return *_background;
}
Text& WorldBar::GetLabel() const {
    EnsureBuilt();
    return *_text;
}

}  // namespace Engine::UI
