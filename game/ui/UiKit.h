#pragma once
// What the game's screen builders share: the colours of their captions and the localised,
// pressable button every window and HUD uses.

#include <glm/vec4.hpp>

namespace Engine::UI {
class Button;
class RectTransform;
}  // namespace Engine::UI

namespace Game::Scenes::UiKit {

inline constexpr glm::vec4 kCream{0.97f, 0.93f, 0.84f, 1.0f};  // captions and labels
inline constexpr glm::vec4 kMuted{0.74f, 0.8f, 0.86f, 1.0f};   // secondary lines
inline constexpr glm::vec4 kInk{0.1f, 0.07f, 0.05f, 1.0f};     // labels on the bright buttons

// The colour a label reads in on a button of the theme's sprite `sprite`: dark on the bright
// orange, teal and grey, light on the rest.
glm::vec4 LabelColorOn(const char* sprite);

// The colours the theme gives the rich-text colour names the screens' markup uses.
void UseThemeTextColors();

// A button named `name` whose label is `key` in the player's language (redrawn when it changes),
// fitted inside the button down to 24 canvas units (16 px on a 720-pixel screen), with the press
// animation.
Engine::UI::Button& LocalizedButton(Engine::UI::RectTransform& parent, const char* name, const char* key,
                                    const char* sprite, int fontSize);

}  // namespace Game::Scenes::UiKit
