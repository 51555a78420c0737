/*
 * Turns pointer events into press, release and click callbacks, and shows the button's state as a
 * tint on a target graphic. Events update the pressed and hovered flags, from which the tint is
 * then chosen. Presses, releases and clicks count only while the button is interactable, active
 * and enabled.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

bool Button::Accepts() const { return _interactable && IsActiveAndEnabled(); }

void Button::SetInteractable(bool interactable) {
    if (interactable == _interactable) return;
    _interactable = interactable;
    if (!interactable) _pressed = false;
    UpdateTint();
}

Graphic* Button::GetTargetGraphic() {
    // A failed search is remembered too, so a graphic added later must be set through
    // SetTargetGraphic.
    if (!_targetLooked) {
        _target = GetComponent<Graphic>();
        _targetLooked = true;
    }
    return _target;
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // Back to white, or the old graphic would keep this button's last tint.
    if (_target && _target != graphic) _target->SetTransitionTint(glm::vec4(1.0f));
    _target = graphic;
    _targetLooked = true;
    UpdateTint();
}

void Button::UpdateTint() {
    Graphic* g = GetTargetGraphic();
    if (!g) return;
    // The first match wins: a button both pressed and hovered shows Pressed.
    glm::vec4 tint = !_interactable ? colors.Disabled
                     : _pressed     ? colors.Pressed
                     : _hovered     ? colors.Highlighted
                                    : colors.Normal;
    g->SetTransitionTint(tint);
}

void Button::OnPointerDown(PointerEventData&) {
    if (!Accepts()) return;
    _pressed = true;
    UpdateTint();
    onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData&) {
    if (!Accepts()) return;
    _pressed = false;
    UpdateTint();
    onPointerUp.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!Accepts()) return;
    onClick.Invoke();
}

void Button::Submit() {
    if (!Accepts()) return;
    onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
    // Tracked even while not interactable, so the highlight is right as soon as the button becomes
    // usable again.
    _hovered = true;
    UpdateTint();
}

void Button::OnPointerExit(PointerEventData&) {
    _hovered = false;
    UpdateTint();
}

void Button::OnEnable() { UpdateTint(); }

void Button::OnDisable() {
    // The tint is left as it is here; OnEnable sets it afresh from the cleared flags.
    _pressed = false;
    _hovered = false;
}

}  // namespace Engine::UI

namespace Engine::UI {

void Button::OnCloned(const CloneMap& map) {
    _target = map.Remap(_target);
    _pressed = _hovered = false;
}

}  // namespace Engine::UI
