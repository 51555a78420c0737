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

// A button named `name` whose label is `key` in the player's language (redrawn when it changes),
// fitted inside the button down to 16 points, with the press animation.
Engine::UI::Button& LocalizedButton(Engine::UI::RectTransform& parent, const char* name, const char* key,
                                    const char* sprite, int fontSize);

}  // namespace Game::Scenes::UiKit
