#pragma once
// Keyboard and gamepad focus over the buttons and drop-downs on screen: the arrow keys, the pad's D-pad or a
// flick of its stick move the focus to the nearest button in that direction; Return or the
// pad's A presses the focused one (a drop-down opens, and its entries take the focus). The focus shows as a
// highlight over the button, appears with the first such press and hides again on a touch or a click, so
// touch players never see it. Only interactable widgets whose centre is not covered by another widget can
// take it: a window shown over others keeps the focus inside itself. Owned by UISystem, which runs it after
// the pointers each frame.
//
//   auto& focus = Engine::UI::UISystem::Get().Focus();
//   focus.SetHighlightSprite("SlotHighlight");   // a sliced frame (default: a tinted plate)
//   focus.SetEnabled(false);                      // while the arrows walk a character instead

#include "engine/scene/Handle.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine {
class Behaviour;
class GameObject;
}  // namespace Engine

namespace Engine::UI {

class Button;
class Image;

class FocusNavigator {
public:
    // A widget that can take the focus (a Button or a Dropdown), with its rectangle in screen
    // pixels.
    struct Candidate {
        Behaviour* Target = nullptr;
        Rect ScreenRect;
    };

    // Reads this frame's keys, pad and pointers from Engine::Input.
    void ProcessInput();

    // Moves the focus towards `direction` (screen axes, y up). With no focus shown, shows it on
    // the last focused button if it can still take it, else on the one nearest the screen's
    // centre. Returns whether a button has the focus afterwards.
    bool Navigate(glm::vec2 direction);
    // Presses the focused button (its click); with no focus shown, shows it as Navigate does.
    // Returns whether a button was pressed.
    bool Submit();
    // Hides the focus (a touch or a click did this); the next press shows it again.
    void Hide();

    // The button or drop-down with the focus while it shows, else nullptr.
    Behaviour* Focused() const;
    bool IsShown() const { return Focused() != nullptr; }
    // The buttons that can take the focus now, in draw order.
    std::vector<Candidate> Candidates() const;

    // Off: nothing is read and the focus is hidden (the game turns it off where the same keys
    // do something else).
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return _enabled; }

    // The highlight: a sprite of the UI atlas drawn sliced around the button, in `color`,
    // `outset` pixels beyond its edges, over the button's own picture and under its children
    // (label, icons). An empty name draws a plain plate.
    void SetHighlightSprite(const std::string& sprite, glm::vec4 color = {1.0f, 0.85f, 0.25f, 1.0f},
                            float outset = 8.0f);
    // The highlight object while the focus shows (tests look at it), else nullptr.
    GameObject* Highlight() const;

    // Forgets the focus and the highlight (the UI's reset).
    void Reset();

private:
    void Show(Behaviour& target);
    void PlaceHighlight(Behaviour& target);
    bool ShowDefault(const std::vector<Candidate>& candidates);

    Handle<GameObject> _focused;  // the focused button's object
    Handle<GameObject> _remembered;
    Handle<GameObject> _highlight;
    bool _shown = false;
    bool _enabled = true;
    bool _stickCentred = true;
    std::string _sprite;
    glm::vec4 _color{1.0f, 0.85f, 0.25f, 0.45f};
    float _outset = 8.0f;
};

}  // namespace Engine::UI
