/*
 * Turns mouse and touch input into pointer events on UI components. ProcessInput gathers one
 * sample per pointer and passes them to Process, which forgets vanished pointers, runs
 * ProcessPointer on each sample, then handles mouse hover and scroll. ProcessPointer carries a
 * press, a possible drag and the release in per-pointer state, so the object hit on the press
 * decides who hears the rest. The consumed flag in that state lets the game tell which pointers
 * the UI has taken.
 */
#include "engine/ui/EventSystem.h"

#include "engine/runtime/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UISystem.h"

#include <glm/geometric.hpp>
#include <set>

namespace Engine::UI {
namespace {

// A component that is not a Behaviour has no enabled state to check, so it counts as listening.
bool Listens(const Component& c) {
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    return !b || b->IsActiveAndEnabled();
}

// The first object from `go` up through its parents with a live component implementing I.
template <class I>
GameObject* FindHandler(GameObject* go) {
    for (Transform* node = go ? &go->GetTransform() : nullptr; node; node = node->GetParent()) {
        GameObject& object = node->GetGameObject();
        // An inactive object is passed over, but the search goes on to its parents.
        if (!object.ActiveInHierarchy()) continue;
        for (const auto& c : object.GetAllComponents())
            if (dynamic_cast<I*>(c.get()) && Listens(*c)) return &object;
    }
    return nullptr;
}

// Calls fn on every live component of `go` implementing I. Handlers may change the list.
template <class I, class Fn>
void Deliver(GameObject* go, Fn&& fn) {
    if (!go) return;
    std::vector<Handle<Component>> targets;
    for (const auto& c : go->GetAllComponents())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (auto& target : targets) {
        // Looked up just before the call, because an earlier handler may have destroyed or
        // disabled this component.
        Component* c = target.Get();
        if (c && Listens(*c)) fn(*dynamic_cast<I*>(c));
    }
}

}  // namespace

GameObject* EventSystem::Raycast(glm::vec2 p) const {
    Graphic* g = UISystem::Get().RaycastGraphic(p);
    return g ? &g->GetGameObject() : nullptr;
}

bool EventSystem::IsPointerOverUI(std::int64_t id) const {
    auto it = _pointers.find(id);
    return it != _pointers.end() && it->second.overUI;
}

bool EventSystem::IsPointerConsumed(std::int64_t id) const {
    auto it = _pointers.find(id);
    return it != _pointers.end() && it->second.consumed;
}

bool EventSystem::AnyPointerConsumed() const {
    for (const auto& [id, state] : _pointers)
        if (state.consumed) return true;
    return false;
}

// Forgets presses, drags and hover without sending up, end-drag or exit events.
void EventSystem::Reset() {
    _pointers.clear();
    _mouseHover = nullptr;
}

void EventSystem::ProcessInput() {
    std::vector<PointerSample> samples;
    for (const Touch& t : Input::Touches()) {
        PointerSample s;
        s.id = t.fingerId;
        s.position = t.position;
        s.down = t.phase == TouchPhase::Began;
        s.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
        s.held = !s.up;
        samples.push_back(s);
    }
    glm::vec2 mouse = Input::MousePosition();
    const bool mousePresent = Input::MousePresent();
    if (mousePresent) {
        PointerSample s;
        s.id = PointerEventData::kMouseId;
        s.position = mouse;
        s.down = Input::GetMouseButtonDown(0);
        s.held = Input::GetMouseButton(0);
        s.up = Input::GetMouseButtonUp(0);
        samples.push_back(s);
    }
    Process(samples, Input::MouseScrollDelta(), mousePresent ? &mouse : nullptr);
}

void EventSystem::Process(const std::vector<PointerSample>& samples, glm::vec2 scroll,
                          const glm::vec2* hover) {
    // Raycasts below work on the laid-out rectangles, so layout has to come first.
    UISystem::Get().Layout();
    // Pointers that did not come back this frame are gone.
    std::set<std::int64_t> present;
    for (const PointerSample& s : samples) present.insert(s.id);
    std::erase_if(_pointers, [&](const auto& entry) { return !present.count(entry.first); });

    for (const PointerSample& s : samples) {
        auto [it, isNew] = _pointers.try_emplace(s.id);
        PointerState& state = it->second;
        if (isNew) {
            state.data.pointerId = s.id;
            // Starts a new pointer where it is, so its first delta is zero and not its distance
            // from the origin.
            state.data.position = s.position;
        }
        // The mouse remains present after a button lift, so its flag has to be cleared here. A
        // press in this very frame is left alone, since ProcessPointer sets the flag anew for it.
        if (state.lifted && !s.down) state.consumed = false;  // The frame after a lift.
        state.lifted = false;
        ProcessPointer(state, s);
    }

    if (hover) {
        // Cast again after the pointer events above, whose handlers may have opened or closed
        // something under the mouse.
        GameObject* hit = Raycast(*hover);
        GameObject* target = FindHandler<IPointerEnterHandler>(hit);
        GameObject* old = _mouseHover.Get();
        // Compares handler objects, not the graphics hit, so moving from a button's picture to its
        // label sends no exit and enter if the button is the handler for both.
        if (target != old) {
            PointerEventData data;
            data.pointerId = PointerEventData::kMouseId;
            data.position = *hover;
            data.hovered = hit;
            Deliver<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
            Deliver<IPointerEnterHandler>(target, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
            _mouseHover = target;
        }
        if (scroll != glm::vec2(0.0f)) {
            PointerEventData data;
            data.pointerId = PointerEventData::kMouseId;
            data.position = *hover;
            data.scrollDelta = scroll;
            data.hovered = hit;
            Deliver<IScrollHandler>(FindHandler<IScrollHandler>(hit),
                                    [&](IScrollHandler& h) { h.OnScroll(data); });
        }
    }
}

void EventSystem::ProcessPointer(PointerState& state, const PointerSample& s) {
    PointerEventData& data = state.data;
    GameObject* hit = Raycast(s.position);
    state.overUI = hit != nullptr;
    // Must be taken before the position is overwritten on the next line.
    data.delta = s.position - data.position;
    data.position = s.position;
    data.hovered = hit;

    if (s.down) {
        data.pressPosition = s.position;
        data.eligibleForClick = true;
        data.dragging = false;
        // Decided on the press alone: a press that begins on the UI stays consumed when it slides
        // off, and one that begins outside stays unconsumed when it slides over the UI.
        state.consumed = hit != nullptr;
        GameObject* downTarget = FindHandler<IPointerDownHandler>(hit);
        // An object that handles clicks but not downs is still remembered, so that the release can
        // be matched against it.
        GameObject* pressed = downTarget ? downTarget : FindHandler<IPointerClickHandler>(hit);
        state.pressed = pressed;
        // Only a candidate for now; data.dragged stays null until the pointer has moved far
        // enough.
        state.dragged = FindHandler<IDragHandler>(hit);
        data.pressed = pressed;
        data.dragged = nullptr;
        Deliver<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }

    if (s.held && !s.down && state.dragged) {
        GameObject* dragTarget = state.dragged.Get();
        // Small movements still count as a click. With a threshold of 10, a press at (100, 100)
        // held to (106, 108) has moved exactly 10 and begins the drag.
        if (!data.dragging && glm::length(s.position - data.pressPosition) >= _dragThreshold) {
            data.dragging = true;
            data.dragged = dragTarget;
            Deliver<IDragHandler>(dragTarget, [&](IDragHandler& h) { h.OnBeginDrag(data); });
            // The drag takes the pointer from a pressed button inside the scroll view: it is
            // released without a click.
            if (GameObject* pressed = state.pressed.Get(); pressed && pressed != dragTarget) {
                Deliver<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                // With this cleared, the later lift sends the button neither a second up nor a
                // click.
                state.pressed = nullptr;
                data.pressed = nullptr;
            }
            // Needed as well when the pressed object is itself the drag target: it keeps its press
            // and gets its up event, but no click.
            data.eligibleForClick = false;
        }
        // Also runs on the frame the drag begins, so the movement that crossed the threshold is
        // not lost.
        if (data.dragging && data.delta != glm::vec2(0.0f))
            Deliver<IDragHandler>(dragTarget, [&](IDragHandler& h) { h.OnDrag(data); });
    }

    // Comes after the press block, so a sample with both down and up set, a tap within one frame,
    // still gives a full click.
    if (s.up) {
        GameObject* pressed = state.pressed.Get();
        if (pressed) {
            Deliver<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            // The lift must land on the pressed object or something inside it; a press that slides
            // off a button before lifting gives an up without a click.
            if (data.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == pressed)
                Deliver<IPointerClickHandler>(pressed,
                                              [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
        if (data.dragging)
            Deliver<IDragHandler>(state.dragged.Get(), [&](IDragHandler& h) { h.OnEndDrag(data); });
        data.dragging = false;
        data.eligibleForClick = false;
        data.pressed = data.dragged = nullptr;
        state.pressed = nullptr;
        state.dragged = nullptr;
        state.lifted = true;  // Still consumed on this frame, so the game skips the lift too.
    }
}

}  // namespace Engine::UI
