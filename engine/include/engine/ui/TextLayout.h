#pragma once
// Lays rich text out into glyph and sprite quads inside a box, in pixels: line breaking at
// spaces and between CJK characters, nine-way alignment, line spacing. Measuring only (for
// auto-size and preferred sizes) renders nothing into the atlas.

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Rect.h"

#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

namespace Engine::UI {

class SpriteLibrary;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings {
    int PixelSize = 16;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    bool Wrap = true;
    bool RichText = true;
    float LineSpacing = 1.0f;
    glm::vec2 Box{0.0f};  // Width and height in pixels.
    glm::vec4 Color{1.0f};
};

struct TextQuad {
    Rect rect;  // Pixels, relative to the box's lower-left corner.
    glm::vec4 uv{0.0f};
    int layer = 0;
    glm::vec4 color{1.0f};
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;
    glm::vec2 size{0.0f};  // Width of the widest line and height of all lines.
    int lineCount = 0;
    bool fits = true;  // Every line fits the box's width and all lines fit its height.
};

// Text resolved once into glyphs and inline sprites with their advances; laying it out again in
// a box of another size (a layout change) reuses it without parsing or font lookups.
struct ShapedGlyph {
    char32_t cp = 0;  // 0 for a sprite.
    const struct Sprite* sprite = nullptr;
    const GlyphInfo* glyph = nullptr;  // Entries of the font cache never move.
    float advance = 0.0f;
    glm::vec4 color{1.0f};
};

struct ShapedText {
    std::vector<ShapedGlyph> items;
    int pixelSize = 0;
};

namespace TextLayout {

// Parses (when settings.richText) and measures the text at settings.pixelSize.
ShapedText Shape(FontLibrary& fonts, const SpriteLibrary* sprites, std::string_view text,
                 const TextSettings& settings);
// Lays shaped text out with the settings' box, alignment, wrapping and spacing.
TextLayoutResult Layout(FontLibrary& fonts, const ShapedText& shaped, const TextSettings& settings,
                        bool render);

// sprites may be null (sprite tags then draw nothing). With render false no quads are made.
TextLayoutResult Layout(FontLibrary& fonts, const SpriteLibrary* sprites, std::string_view text,
                        const TextSettings& settings, bool render);

// The largest size in [minSize, maxSize] at which the text fits its box (minSize if none does).
int BestFitSize(FontLibrary& fonts, const SpriteLibrary* sprites, std::string_view text,
                TextSettings settings, int minSize, int maxSize);

}  // namespace TextLayout
}  // namespace Engine::UI
