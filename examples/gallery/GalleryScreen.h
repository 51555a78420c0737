#pragma once
// Builds the gallery's canvas: every widget of the UI in the theme's look.

#include <memory>

namespace Engine::UI {
class Dropdown;
class Image;
class ScrollList;
class Text;
}  // namespace Engine::UI

namespace Gallery {

struct Screen {
    Engine::UI::Dropdown* language = nullptr;
    Engine::UI::ScrollList* weapons = nullptr;
    Engine::UI::Image* healthBar = nullptr;
    Engine::UI::Image* reloadDial = nullptr;
    Engine::UI::Text* status = nullptr;
    unsigned previewTexture = 0;
};

// Needs a current GL context (the raw image shows a texture made here).
Screen Build();

// Per-frame animation and the immediate-mode labels.
void Animate(Screen& screen, int frame, float seconds);

}  // namespace Gallery
