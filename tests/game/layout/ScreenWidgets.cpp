/*
 * Turns the record of the last drawn frame into the flat widget list that the layout rules check.
 * Gather goes over the drawn graphics twice: first to learn which objects have text below them,
 * then to emit widgets in draw order, while the helpers climb the scene tree for paths, buttons
 * and clippers. A running layer number rises at each modal backdrop and is stamped on what is
 * drawn after it. Rectangles stay in screen pixels, but text sizes are scaled to the reference
 * height.
 */
#include "game/layout/ScreenWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <glm/common.hpp>

#include <algorithm>
#include <map>
#include <set>

namespace ScreenWidgets {

using namespace Engine::UI;
using LayoutRules::Widget;
using LayoutRules::WidgetKind;

namespace {

constexpr float kReferenceHeight = 720.0f;

std::string PathOf(const Engine::Transform& node) {
    std::string path = node.GetGameObject().GetName();
    for (const Engine::Transform* t = node.GetParent(); t; t = t->GetParent())
        path = t->GetGameObject().GetName() + "/" + path;
    return path;
}

// Maps all four corners, since under a rotation any of them can be the extreme one, and returns
// the upright box around them.
Rect ToScreen(const glm::mat4& toScreen, const Rect& local) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 corner : {local.Min(), local.Max(), glm::vec2(local.x, local.y + local.height),
                             glm::vec2(local.x + local.width, local.y)}) {
        const glm::vec2 p(toScreen * glm::vec4(corner, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::FromMinMax(lo, hi);
}

Rect ScreenRectOf(const RectTransform& rect) {
    glm::vec3 c[4];
    rect.GetWorldCorners(c);
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const glm::vec3& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return Rect::FromMinMax(lo, hi);
}

bool TakesTaps(const Engine::GameObject& object) {
    if (auto* button = object.GetComponent<Button>())
        return button->IsActiveAndEnabled() && button->IsInteractable();
    if (auto* dropdown = object.GetComponent<Dropdown>())
        return dropdown->IsActiveAndEnabled() && dropdown->IsInteractable();
    return false;
}

// The nearest object from `node` up that takes taps: what a tap there presses.
const Engine::Transform* ButtonOf(const Engine::Transform& node) {
    // A disabled or non-interactable button is passed over and the climb goes on, so its label may
    // belong to an outer button or to none.
    for (const Engine::Transform* t = &node; t; t = t->GetParent())
        if (TakesTaps(t->GetGameObject())) return t;
    return nullptr;
}

struct Clipping {
    const Engine::Transform* node = nullptr;
    bool scrolls = false;
};

Clipping ClipperOf(const Engine::Transform& node) {
    // Starts at the parent, as an object clips its children and not itself. The nearest clipper
    // wins, and it counts as scrolling only if the ScrollList sits on that same object.
    for (const Engine::Transform* t = node.GetParent(); t; t = t->GetParent()) {
        const auto* rect = t->GetGameObject().GetComponent<RectTransform>();
        if (rect && rect->ClipsChildren())
            return {t, t->GetGameObject().GetComponent<ScrollList>() != nullptr};
    }
    return {};
}

}  // namespace

std::vector<Widget> Gather(float screenHeight) {
    const glm::vec2 screen = UISystem::Get().ScreenSize();
    const float toReference = kReferenceHeight / screenHeight;
    const std::vector<DrawnGraphic>& drawn = UISystem::Get().LastDrawn();

    // The objects with a text drawn somewhere under them: images there are text panels.
    std::set<const Engine::Transform*> underText;
    // Needs a pass of its own: an image is drawn before the texts on it, so the second loop would
    // meet it too early to know about them.
    for (const DrawnGraphic& d : drawn) {
        const auto* text = dynamic_cast<const Text*>(d.Widget.Get());
        if (!text || text->GetText().empty()) continue;
        for (const Engine::Transform* t = text->GetTransform().GetParent(); t; t = t->GetParent())
            underText.insert(t);
    }

    std::vector<Widget> widgets;
    std::map<const Engine::Transform*, bool> buttonsSeen;
    int layer = 0;
    for (const DrawnGraphic& d : drawn) {
        Graphic* graphic = d.Widget.Get();
        if (!graphic || !graphic->IsActiveAndEnabled()) continue;
        const Engine::Transform& node = graphic->GetTransform();
        const Rect box = ToScreen(d.ToScreen, graphic->GetRectTransform().GetRect());
        const Engine::Transform* button = ButtonOf(node);
        const Clipping clipping = ClipperOf(node);

        Widget w;
        w.Path = PathOf(node);
        w.Box = box;
        w.Clipped = d.Clipped;
        w.Clip = d.Clip;
        w.ClipScrolls = clipping.scrolls;
        if (clipping.node) w.Clipper = PathOf(*clipping.node);
        if (button) w.Button = PathOf(*button);

        const bool fullScreen = box.width >= screen.x * 0.98f && box.height >= screen.y * 0.98f;
        if (fullScreen && graphic->IsRaycastTarget() && !button) {
            // Raised before it is used, so the backdrop shares its layer with the window drawn
            // over it.
            ++layer;
            w.Kind = WidgetKind::Backdrop;
            w.Layer = layer;
            widgets.push_back(std::move(w));
            continue;
        }
        w.Layer = layer;

        // Emitted once, at the first graphic drawn on the button, and ahead of the empty-text test
        // below, so a button whose label has no letters is still listed.
        if (button && !buttonsSeen[button]) {
            buttonsSeen[button] = true;
            Widget b = w;
            b.Kind = WidgetKind::Button;
            b.Path = b.Button;
            // The rectangle of the object that takes the tap, which can differ from that of the
            // graphic at hand.
            if (const auto* rect = button->GetGameObject().GetComponent<RectTransform>())
                b.Box = ScreenRectOf(*rect);
            widgets.push_back(std::move(b));
        }

        if (auto* text = dynamic_cast<Text*>(graphic)) {
            const TextInk& ink = text->LastInk();
            if (text->GetText().empty() || ink.Bounds.width <= 0.0f) continue;
            const Canvas* canvas = text->GetComponentInParent<Canvas>();
            // Canvas units to pixels, then to the 720 scale: on a screen 1080 high with a scale
            // factor of 1.5, a size of 24 gives 24 * 1.5 * 0.667 = 24.
            const float toPx = (canvas ? canvas->GetScaleFactor() : 1.0f) * toReference;
            w.Kind = WidgetKind::Text;
            w.Ink = ToScreen(d.ToScreen, ink.Bounds);
            w.Fits = ink.Fits;
            w.Content = LayoutRules::PlainText(text->GetText());
            if (const auto* localized = dynamic_cast<const LocalizedText*>(text)) w.Key = localized->GetKey();
            // With best fit the largest allowed size is the designed one, so a rendered size below
            // it shows how far the text was shrunk.
            const int designed = text->GetBestFit() ? text->GetBestFitMaxSize() : text->GetFontSize();
            w.DesignedPx = static_cast<float>(designed) * toPx;
            w.RenderedPx = static_cast<float>(text->GetRenderedFontSize()) * toPx;
            w.Colors = ink.Colors;
            widgets.push_back(std::move(w));
        } else if (dynamic_cast<Image*>(graphic) && !button && underText.count(&node) &&
                   graphic->GetColor().a >= 0.2f) {
            w.Kind = WidgetKind::Panel;
            widgets.push_back(std::move(w));
        }
    }
    return widgets;
}

}  // namespace ScreenWidgets
