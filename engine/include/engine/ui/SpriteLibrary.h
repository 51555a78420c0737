#pragma once
// Sprites by name and sprite sheets (ordered lists of sprites, addressed by index from rich
// text) of the UI, loaded from a theme: an atlas picture plus a JSON description.
//
// Theme JSON: { "image": "theme.png", "pixelsPerUnit": 2,
//               "sprites": { "Panel": { "rect": [x, y, w, h], "border": [l, b, r, t] }, ... },
//               "sheets": { "CartridgeIcon": ["Cartridge0", "Cartridge1"] } }
// where rect rows count from the top of the picture.

#include "engine/ui/Sprite.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine::UI {

class SpriteLibrary {
public:
    explicit SpriteLibrary(TextureAtlas& atlas) : _atlas(atlas) {}

    // Throws std::runtime_error naming the file and the field that is wrong.
    void LoadTheme(const std::filesystem::path& jsonPath);

    // Adds a sprite from RGBA8 pixels (rows top-down). Replaces one of the same name.
    const Sprite& Add(const std::string& name, int width, int height, const uint8_t* rgba,
                      glm::vec4 border = {}, float pixelsPerUnit = 1.0f);
    void DefineSheet(const std::string& sheet, std::vector<std::string> spriteNames);

    // nullptr when unknown.
    const Sprite* Find(const std::string& name) const;
    const Sprite* FindInSheet(const std::string& sheet, int index) const;
    // Throws std::out_of_range naming the sprite; for code that needs the sprite to exist.
    const Sprite& Get(const std::string& name) const;
    size_t Count() const { return _sprites.size(); }

private:
    TextureAtlas& _atlas;
    std::map<std::string, std::unique_ptr<Sprite>> _sprites;
    std::map<std::string, std::vector<std::string>> _sheets;
};

}  // namespace Engine::UI
