/*
 * Pointer presses and releases start a scale tween on the object's RectTransform, provided the
 * interactability check passes. Awake fetches the rectangle that both tweens use; while it is null
 * they do nothing. The button is looked up on the first check and the result is kept.
 */
#include "game/ui/hud/ButtonAnimation.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

// Copies the settings only. The cached pointers and the lookup flag keep their defaults, so the
// copy finds the components of its own object.
ButtonAnimation::ButtonAnimation(const ButtonAnimation& other)
    : Engine::Behaviour(other),
      _depensOnInteactability(other._depensOnInteactability),
      _animationDurationIn(other._animationDurationIn),
      _animationDurationOut(other._animationDurationOut),
      _toScaleIn(other._toScaleIn),
      _amplitude(other._amplitude) {}

void ButtonAnimation::Awake() { _rect = GetComponent<Engine::UI::RectTransform>(); }

bool ButtonAnimation::_isButtonIntaractable() {
    // The flag records the lookup itself, so an object without a button is not searched again on
    // each press.
    if (!_buttonLooked) {
        _buttonCached = GetComponent<Engine::UI::Button>();
        _buttonLooked = true;
    }
    if (!_buttonCached) return !_depensOnInteactability;
    return _buttonCached->IsInteractable();
}

void ButtonAnimation::PlayScaleIn() {
    if (!_rect) return;
    Engine::Transform& transform = _rect->GetTransform();
    // A quick tap can lift before the 0.05 s press tween ends; killing it first keeps two tweens
    // from writing the same scale.
    Engine::Kill(&transform);
    Engine::DOScale(transform, _toScaleIn, _animationDurationIn).SetEase(Engine::Ease::InOutQuad);
}

void ButtonAnimation::PlayScaleOut() {
    if (!_rect) return;
    Engine::Transform& transform = _rect->GetTransform();
    Engine::Kill(&transform);
    Engine::DOScale(transform, 1.0f, _animationDurationOut).SetEase(Engine::Ease::OutBack, _amplitude);
}

void ButtonAnimation::OnPointerDown(Engine::UI::PointerEventData&) {
    if (_isButtonIntaractable()) PlayScaleIn();
}

void ButtonAnimation::OnPointerUp(Engine::UI::PointerEventData&) {
    if (_isButtonIntaractable()) PlayScaleOut();
}
