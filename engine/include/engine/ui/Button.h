#pragma once
// A button: click, pointer down and pointer up events, an interactable flag, and a tint of its
// target graphic for normal, hovered, pressed and disabled states. A button that is not
// interactable, or whose object is inactive, receives nothing.

#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIEvent.h"

#include <glm/vec4.hpp>

namespace Engine::UI {

class Graphic;

struct ColorBlock {
    glm::vec4 Normal{1.0f};
    glm::vec4 Highlighted{0.93f, 0.93f, 0.93f, 1.0f};
    glm::vec4 Pressed{0.75f, 0.75f, 0.75f, 1.0f};
    glm::vec4 Disabled{0.6f, 0.6f, 0.6f, 0.6f};
};

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    UIEvent<> onClick;
    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;

    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable);

    // The graphic that shows the state tints (the Graphic on the same object by default).
    Graphic* GetTargetGraphic();
    void SetTargetGraphic(Graphic* graphic);
    ColorBlock colors;

    // A press from the keyboard or a gamepad: the click, when the button takes input.
    void Submit();

    bool IsPressed() const { return _pressed; }
    bool IsHovered() const { return _hovered; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    bool Accepts() const;
    void UpdateTint();

    bool _interactable = true;
    bool _pressed = false;
    bool _hovered = false;
    Graphic* _target = nullptr;
    bool _targetLooked = false;
};

}  // namespace Engine::UI
