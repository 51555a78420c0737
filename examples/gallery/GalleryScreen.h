#pragma once
// Builds the gallery's canvas: every widget of the UI in the theme's look.

#include <memory>

namespace Engine::UI {
class Dropdown;
class Image;
class RawImage;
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
    Engine::UI::RawImage* preview = nullptr;  // Shows the 3D preview when a renderer draws one.
    unsigned previewTexture = 0;
};

// Needs a current GL context (the raw image shows a texture made here).
Screen Build();

// Per-frame animation and the immediate-mode labels.
void Animate(Screen& screen, int frame, float seconds);

}  // namespace Gallery
