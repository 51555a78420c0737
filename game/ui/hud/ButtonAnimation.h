#pragma once
// A press animation for any button: shrinks while the pointer is down and springs back when it
// lifts. It follows the button's interactable flag; on an object without a button it animates
// only when told not to depend on one.

#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine::UI {
class Button;
class RectTransform;
}  // namespace Engine::UI

class ButtonAnimation : public Engine::Behaviour,
                        public Engine::UI::IPointerDownHandler,
                        public Engine::UI::IPointerUpHandler {
public:
    ButtonAnimation() = default;
    ButtonAnimation(const ButtonAnimation& other);

    void PlayScaleIn();
    void PlayScaleOut();

    void OnPointerDown(Engine::UI::PointerEventData& data) override;
    void OnPointerUp(Engine::UI::PointerEventData& data) override;

    // Per-button overrides of the defaults.
    bool _depensOnInteactability = true;
    float _animationDurationIn = 0.05f;
    float _animationDurationOut = 0.15f;
    float _toScaleIn = 0.9f;
    float _amplitude = 1.0f;

protected:
    void Awake() override;

private:
    bool _isButtonIntaractable();

    Engine::UI::Button* _buttonCached = nullptr;
    bool _buttonLooked = false;
    Engine::UI::RectTransform* _rect = nullptr;
};
