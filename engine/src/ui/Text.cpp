/*
 * Lays out a string and turns it into textured quads for the UI batch, and answers how much room
 * the string wants. The setters store a value and mark the graphic dirty; Draw takes the scale
 * from the matrix and moves the label onto whole pixels before handing over to Graphic::Draw;
 * BuildMesh shapes the text, lays it out and appends the quads. Layout works in screen pixels
 * (units times _scale) and its results are divided by _scale again, so the size queries depend on
 * the scale found by the last Draw.
 */
#include "engine/ui/Text.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace Engine::UI {

// Keeps labels out of UISystem's hit list, so a click on a button's caption reaches the button
// behind it.
Text::Text() { SetRaycastTarget(false); }

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    SetDirty();
}

void Text::SetFontSize(int size) {
    size = std::max(size, 1);
    if (size == _fontSize) return;
    _fontSize = size;
    SetDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    SetDirty();
}

void Text::SetWrap(bool wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    SetDirty();
}

void Text::SetRichText(bool rich) {
    if (rich == _richText) return;
    _richText = rich;
    SetDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == _lineSpacing) return;
    _lineSpacing = spacing;
    SetDirty();
}

void Text::SetBestFit(bool on, int minSize, int maxSize) {
    _bestFit = on;
    // Limits given in the wrong order are swapped: (40, 12) is stored as 12 to 40.
    _minSize = std::max(1, std::min(minSize, maxSize));
    _maxSize = std::max(minSize, maxSize);
    SetDirty();
}

// The length of the matrix's Y column: the pixels one local unit of height covers, whatever the
// rotation. A scale near zero becomes 1, since callers divide by it.
float Text::PixelScale(const glm::mat4& m) const {
    float s = glm::length(glm::vec3(m[1]));
    return s > 1e-4f ? s : 1.0f;
}

float Text::GetPreferredHeight() {
    UISystem& ui = UISystem::Get();
    TextSettings s;
    // Font size 20 at scale 1.5 is measured at 30 pixels; a result of 90 pixels is returned as 60
    // units.
    s.PixelSize = std::max(1, int(std::lround(_fontSize * _scale)));
    s.Wrap = _wrap;
    s.RichText = _richText;
    s.LineSpacing = _lineSpacing;
    s.Box = {GetRectTransform().GetRect().width * _scale, 1e9f};
    return TextLayout::Layout(ui.Fonts(), &ui.Sprites(), _text, s, false).size.y / _scale;
}

float Text::GetPreferredWidth() {
    UISystem& ui = UISystem::Get();
    TextSettings s;
    s.PixelSize = std::max(1, int(std::lround(_fontSize * _scale)));
    s.Wrap = false;
    s.RichText = _richText;
    s.Box = {1e9f, 1e9f};
    return TextLayout::Layout(ui.Fonts(), &ui.Sprites(), _text, s, false).size.x / _scale;
}

// Shaping is redone only when something stored in the glyphs changes. Alignment, wrapping, spacing
// and box are not compared, because Layout applies them afterwards. The reference points at the
// member and is overwritten by the next reshaping.
const ShapedText& Text::Shaped(UISystem& ui, const TextSettings& s) {
    if (_shaped.pixelSize != s.PixelSize || _shapedText != _text || _shapedColor != s.Color ||
        _shapedRich != s.RichText || _shapedGeneration != ui.Generation()) {
        _shaped = TextLayout::Shape(ui.Fonts(), &ui.Sprites(), _text, s);
        _shapedText = _text;
        _shapedColor = s.Color;
        _shapedRich = s.RichText;
        _shapedGeneration = ui.Generation();
    }
    return _shaped;
}

void Text::Draw(UIBatch& batch, UISystem& ui, const glm::mat4& toScreen) {
    const float scale = PixelScale(toScreen);
    // The mesh holds glyphs of one pixel size, so a new scale needs a new mesh, marked before
    // Graphic::Draw runs. The tolerance keeps float noise from causing a rebuild.
    if (std::abs(scale - _scale) > 1e-4f) {
        _scale = scale;
        SetDirty();
    }
    // Glyph bitmaps look their best on whole pixels: shift the whole label onto the grid.
    const Rect& r = GetRectTransform().GetRect();
    glm::vec4 corner = toScreen * glm::vec4(r.x, r.y + r.height, 0.0f, 1.0f);
    // A top-left corner at (10.3, 200.6) moves by (-0.3, 0.4) to (10, 201).
    glm::vec2 offset = glm::round(glm::vec2(corner)) - glm::vec2(corner);
    Graphic::Draw(batch, ui, glm::translate(glm::mat4(1.0f), glm::vec3(offset, 0.0f)) * toScreen);
}

void Text::BuildMesh(std::vector<UIVertex>& mesh, UISystem& ui) {
    const Rect r = GetRectTransform().GetRect();
    // Kept, not made anew: a label redrawn every frame (a counter) allocates nothing for it.
    _ink.Bounds = Rect{0, 0, 0, 0};
    _ink.Fits = true;
    _ink.Colors.clear();
    if (_text.empty() || r.width <= 0.0f) return;
    FontLibrary& fonts = ui.Fonts();
    TextSettings s;
    s.Alignment = _alignment;
    s.Wrap = _wrap;
    s.RichText = _richText;
    s.LineSpacing = _lineSpacing;
    // The top edge of the rectangle is snapped to whole pixels; keep the box's height whole too.
    s.Box = {r.width * _scale, std::round(r.height * _scale)};
    s.Color = GetColor();
    s.PixelSize = std::max(1, int(std::lround(_fontSize * _scale)));
    if (_bestFit) {
        // Both limits are in pixels, and hi cannot fall below lo: 10 to 40 at scale 0.5 searches 5
        // to 20.
        int lo = std::max(1, int(std::lround(_minSize * _scale))),
            hi = std::max(lo, int(std::lround(_maxSize * _scale)));
        s.PixelSize = TextLayout::BestFitSize(fonts, &ui.Sprites(), _text, s, lo, hi);
    }
    _renderedSize = int(std::lround(s.PixelSize / _scale));
    const ShapedText& shaped = Shaped(ui, s);
    TextLayoutResult layout = TextLayout::Layout(fonts, shaped, s, true);
    // Applied to the quads and not in shaping, so a tint change leaves the shaped glyphs usable.
    const glm::vec4 tint = GetTransitionTint();
    const float inv = 1.0f / _scale;
    const float top = r.y + r.height;
    mesh.reserve(layout.quads.size() * 6);
    glm::vec2 inkMin(std::numeric_limits<float>::max()), inkMax(std::numeric_limits<float>::lowest());
    for (const TextQuad& q : layout.quads) {
        // Box coordinates count from the box's lower-left corner, whose height was rounded.
        Rect local{r.x + q.rect.x * inv, top - (s.Box.y - q.rect.y) * inv, q.rect.width * inv,
                   q.rect.height * inv};
        AppendQuad(mesh, local, q.uv, float(q.layer), PackColor(q.color * tint));
        inkMin = glm::min(inkMin, local.Min());
        inkMax = glm::max(inkMax, local.Max());
    }
    _ink.Fits = layout.fits;
    if (!layout.quads.empty()) _ink.Bounds = Rect::FromMinMax(inkMin, inkMax);
    for (const ShapedGlyph& glyph : shaped.items) {
        // Sprites, control characters and blanks, the wide space included, add no ink colour.
        if (glyph.sprite || glyph.cp <= U' ' || glyph.cp == U'\u3000') continue;
        const glm::vec4 color = glyph.color * tint;
        if (std::find(_ink.Colors.begin(), _ink.Colors.end(), color) == _ink.Colors.end())
            _ink.Colors.push_back(color);
    }
}

}  // namespace Engine::UI
