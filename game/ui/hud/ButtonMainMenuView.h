#pragma once
// One button of the main menu's bar. Its width is its pair of horizontal anchors (fractions of
// the bar's width), which the menu tweens when another window is chosen; the chosen button is
// wider, lit, and lifts and grows its icon.

#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine::UI {
class Button;
class Graphic;
class Image;
class Text;
class RectTransform;
}  // namespace Engine::UI

namespace Game::Scenes {
class GameSceneBuilder;
}

class ButtonMainMenuView : public Engine::Behaviour {
public:
    static constexpr float kChangeSizeDuration = 0.16f;
    static constexpr float kScaleMin = 0.7f;
    static constexpr float kScaleMax = 0.8f;
    static constexpr float kHeight = 20.0f;
    static constexpr float kAmplitude = 2.0f;
    static constexpr glm::vec4 kChosenColor{0.46f, 0.57f, 0.69f, 1.0f};
    static constexpr glm::vec4 kOtherColor{0.2f, 0.3f, 0.4f, 1.0f};
    // The label reads dark on the lit button and light on the others.
    static constexpr glm::vec4 kChosenLabelColor{0.06f, 0.08f, 0.12f, 1.0f};
    static constexpr glm::vec4 kOtherLabelColor{0.97f, 0.93f, 0.84f, 1.0f};

    Engine::UI::Button* Button() const { return _button; }
    Engine::UI::Image* Background() const { return _bgImage; }
    Engine::UI::RectTransform* IconRect() const { return _iconRect; }

    // The left and right horizontal anchors; writing one keeps the vertical anchors.
    float SizeLeft() const;
    void SetSizeLeft(float value);
    float SizeRight() const;
    void SetSizeRight(float value);

    // Tweens the anchors to newValue (x left, y right) and shows the button as chosen or not.
    void UpdateButton(glm::vec2 newValue, int buttonID, int clickedButtonID);

protected:
    void Awake() override;

private:
    friend class Game::Scenes::GameSceneBuilder;

    void AnimateIcon(float scale, float height);

    Engine::UI::Button* _button = nullptr;
    Engine::UI::Image* _bgImage = nullptr;
    Engine::UI::Graphic* _icon = nullptr;
    Engine::UI::Text* _labelText = nullptr;
    Engine::UI::RectTransform* _rect = nullptr;
    Engine::UI::RectTransform* _iconRect = nullptr;
};
