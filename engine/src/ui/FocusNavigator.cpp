// Keyboard and gamepad focus: candidates from the UI's hit list, the nearest one in the pressed
// direction, a highlight object under the focused button.

#include "engine/ui/FocusNavigator.h"

#include "engine/runtime/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Engine::UI {

namespace {

// A stick pushed past this, after resting inside kStickRest, moves the focus once.
constexpr float kStickFlick = 0.6f;
constexpr float kStickRest = 0.3f;

// The button or drop-down that takes a hit on `go`: the first on it or up through its parents.
Behaviour* OwningTarget(GameObject* go) {
    for (Transform* node = go ? &go->GetTransform() : nullptr; node; node = node->GetParent()) {
        GameObject& object = node->GetGameObject();
        if (Button* button = object.GetComponent<Button>()) return button;
        if (Dropdown* dropdown = object.GetComponent<Dropdown>()) return dropdown;
    }
    return nullptr;
}

bool CanTakeFocus(const Behaviour& target) {
    if (!target.IsActiveAndEnabled()) return false;
    if (const auto* button = dynamic_cast<const Button*>(&target)) return button->IsInteractable();
    if (const auto* dropdown = dynamic_cast<const Dropdown*>(&target)) return dropdown->IsInteractable();
    return false;
}

Rect ScreenRectOf(const Behaviour& target) {
    const RectTransform* rt = target.GetGameObject().GetComponent<RectTransform>();
    if (!rt) return {};
    glm::vec3 c[4];
    rt->GetWorldCorners(c);
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : c) {
        lo = glm::min(lo, glm::vec2(corner));
        hi = glm::max(hi, glm::vec2(corner));
    }
    return Rect::FromMinMax(lo, hi);
}

// The pressed direction of this frame, or zero.
glm::vec2 PressedDirection(bool& stickCentred) {
    glm::vec2 d(0.0f);
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetPadButtonDown(GamepadButton::DPadLeft))
        d.x -= 1.0f;
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetPadButtonDown(GamepadButton::DPadRight))
        d.x += 1.0f;
    if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetPadButtonDown(GamepadButton::DPadUp)) d.y += 1.0f;
    if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetPadButtonDown(GamepadButton::DPadDown))
        d.y -= 1.0f;
    if (d != glm::vec2(0.0f)) return d;
    // The stick moves once per flick: it must come back towards the centre before the next.
    // The stick alone: a held arrow key also drives the axes, and must move only once.
    const glm::vec2 stick = Input::GetPadStick();
    const float reach = std::max(std::fabs(stick.x), std::fabs(stick.y));
    if (reach < kStickRest) stickCentred = true;
    if (!stickCentred || reach < kStickFlick) return d;
    stickCentred = false;
    return std::fabs(stick.x) >= std::fabs(stick.y) ? glm::vec2(stick.x > 0 ? 1.0f : -1.0f, 0.0f)
                                                    : glm::vec2(0.0f, stick.y > 0 ? 1.0f : -1.0f);
}

bool SubmitPressed() {
    return Input::GetKeyDown(KeyCode::Return) || Input::GetPadButtonDown(GamepadButton::A);
}

bool PointerWentDown() {
    if (Input::GetMouseButtonDown(0)) return true;
    return std::any_of(Input::Touches().begin(), Input::Touches().end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

}  // namespace

std::vector<FocusNavigator::Candidate> FocusNavigator::Candidates() const {
    UISystem& ui = UISystem::Get();
    std::vector<Candidate> out;
    for (Graphic* graphic : ui.RaycastTargets()) {
        Behaviour* button = OwningTarget(&graphic->GetGameObject());
        if (!button || !CanTakeFocus(*button)) continue;
        if (std::any_of(out.begin(), out.end(), [&](const Candidate& c) { return c.Target == button; }))
            continue;
        const Rect rect = ScreenRectOf(*button);
        // Covered by a window above it (or off the screen): not reachable.
        const Graphic* top = ui.RaycastGraphic(rect.Center());
        if (!top || OwningTarget(&const_cast<Graphic*>(top)->GetGameObject()) != button) continue;
        out.push_back({button, rect});
    }
    return out;
}

Behaviour* FocusNavigator::Focused() const {
    if (!_shown) return nullptr;
    GameObject* go = _focused.Get();
    if (!go) return nullptr;
    if (Button* button = go->GetComponent<Button>()) return button;
    return go->GetComponent<Dropdown>();
}

void FocusNavigator::ProcessInput() {
    if (!_enabled) return;
    if (PointerWentDown()) {
        Hide();
        return;
    }
    // The focused button went away (its window closed): the focus goes with it.
    if (_shown) {
        const std::vector<Candidate> candidates = Candidates();
        Behaviour* focused = Focused();
        if (!std::any_of(candidates.begin(), candidates.end(),
                         [&](const Candidate& c) { return c.Target == focused; }))
            Hide();
    }
    const glm::vec2 direction = PressedDirection(_stickCentred);
    if (direction != glm::vec2(0.0f))
        Navigate(direction);
    else if (SubmitPressed())
        Submit();
}

bool FocusNavigator::ShowDefault(const std::vector<Candidate>& candidates) {
    if (candidates.empty()) return false;
    if (GameObject* last = _remembered.Get())
        for (const Candidate& c : candidates)
            if (&c.Target->GetGameObject() == last) {
                Show(*c.Target);
                return true;
            }
    const glm::vec2 centre = UISystem::Get().ScreenSize() * 0.5f;
    const Candidate* best = &candidates.front();
    for (const Candidate& c : candidates)
        if (glm::distance(c.ScreenRect.Center(), centre) < glm::distance(best->ScreenRect.Center(), centre))
            best = &c;
    Show(*best->Target);
    return true;
}

bool FocusNavigator::Navigate(glm::vec2 direction) {
    const std::vector<Candidate> candidates = Candidates();
    Behaviour* focused = Focused();
    auto current = std::find_if(candidates.begin(), candidates.end(),
                                [&](const Candidate& c) { return c.Target == focused; });
    if (current == candidates.end()) return ShowDefault(candidates);
    if (direction == glm::vec2(0.0f)) return true;
    const glm::vec2 dir = glm::normalize(direction);
    const glm::vec2 from = current->ScreenRect.Center();
    // Nearest along the direction, with a sideways step costing twice as much: in a grid the
    // next cell in a row wins over one diagonally nearer.
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : candidates) {
        if (c.Target == focused) continue;
        const glm::vec2 d = c.ScreenRect.Center() - from;
        const float along = glm::dot(d, dir);
        if (along <= 0.5f) continue;
        const float aside = std::fabs(d.x * dir.y - d.y * dir.x);
        const float score = along + 2.0f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    if (best) Show(*best->Target);
    return true;  // at the edge the focus stays where it is
}

bool FocusNavigator::Submit() {
    Behaviour* focused = Focused();
    if (!focused || !CanTakeFocus(*focused)) {
        Navigate({0.0f, 0.0f});
        return false;
    }
    if (auto* button = dynamic_cast<Button*>(focused)) {
        button->Submit();
    } else if (auto* dropdown = dynamic_cast<Dropdown*>(focused)) {
        PointerEventData click;  // a press opens it, or closes it when open
        dropdown->OnPointerClick(click);
    }
    return true;
}

void FocusNavigator::Hide() {
    _shown = false;
    if (GameObject* h = _highlight.Get()) h->SetActive(false);
}

void FocusNavigator::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) Hide();
}

void FocusNavigator::SetHighlightSprite(const std::string& sprite, glm::vec4 color, float outset) {
    _sprite = sprite;
    _color = color;
    _outset = outset;
    // Made anew with the new look on the next show.
    if (GameObject* h = _highlight.Get()) Destroy(*h);
    _highlight = nullptr;
    if (Behaviour* focused = Focused()) PlaceHighlight(*focused);
}

GameObject* FocusNavigator::Highlight() const {
    GameObject* h = _highlight.Get();
    return _shown && h && h->ActiveSelf() ? h : nullptr;
}

void FocusNavigator::Reset() {
    _focused = nullptr;
    _remembered = nullptr;
    _highlight = nullptr;
    _shown = false;
    _enabled = true;
    _stickCentred = true;
}

void FocusNavigator::Show(Behaviour& button) {
    _focused = &button.GetGameObject();
    _remembered = _focused;
    _shown = true;
    PlaceHighlight(button);
}

void FocusNavigator::PlaceHighlight(Behaviour& button) {
    RectTransform* parent = button.GetGameObject().GetComponent<RectTransform>();
    if (!parent) return;
    GameObject* h = _highlight.Get();
    if (!h) {
        Image& image = UIObjects::CreateImage("FocusHighlight", *parent, _sprite, _color);
        if (!_sprite.empty()) image.SetType(ImageType::Sliced);
        image.SetRaycastTarget(false);
        h = &image.GetGameObject();
        _highlight = h;
    } else if (h->GetTransform().GetParent() != &parent->GetGameObject().GetTransform()) {
        h->GetComponent<RectTransform>()->SetParent(parent);
    }
    h->GetComponent<RectTransform>()->Stretch(-_outset, -_outset, -_outset, -_outset);
    // Over the button's own picture, under its label and icons, which stay readable.
    h->GetTransform().SetAsFirstSibling();
    h->SetActive(true);
}

}  // namespace Engine::UI
