#pragma once
// A text label: UTF-8 with rich-text colour and inline-sprite tags, aligned in its rectangle,
// wrapped at its width, optionally shrunk (best fit) down to a minimum size. The font size is
// in canvas units; glyphs are rendered at the size they appear on screen, so text stays crisp
// at any scale factor.

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"

#include <string>
#include <vector>

namespace Engine::UI {

// What the last mesh build of a text laid out, in the text's local units: what tools and
// layout checks read instead of measuring again.
struct TextInk {
    Rect Bounds{0, 0, 0, 0};        // covered by its letters and pictures; zero size when none drew
    bool Fits = true;               // every line fitted the rectangle's width, all lines its height
    std::vector<glm::vec4> Colors;  // the letters' distinct colours, tint applied (not pictures')
};

class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    int GetFontSize() const { return _fontSize; }
    void SetFontSize(int size);
    TextAnchor GetAlignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    bool GetWrap() const { return _wrap; }
    void SetWrap(bool wrap);
    bool GetRichText() const { return _richText; }
    void SetRichText(bool rich);
    float GetLineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    // Best fit: the largest size from maxSize down to minSize at which the text fits.
    bool GetBestFit() const { return _bestFit; }
    void SetBestFit(bool on, int minSize = 10, int maxSize = 40);
    int GetBestFitMinSize() const { return _minSize; }
    int GetBestFitMaxSize() const { return _maxSize; }

    // The size used at the last draw (differs from the font size with best fit).
    int GetRenderedFontSize() const { return _renderedSize; }
    // Where the last draw put the letters (see TextInk).
    const TextInk& LastInk() const { return _ink; }
    // The size the text needs at its current width, in canvas units (for layout groups).
    float GetPreferredHeight();
    float GetPreferredWidth();

protected:
    void BuildMesh(std::vector<UIVertex>& mesh, UISystem& ui) override;
    void Draw(UIBatch& batch, UISystem& ui, const glm::mat4& toScreen) override;

private:
    const ShapedText& Shaped(UISystem& ui, const TextSettings& settings);
    float PixelScale(const glm::mat4& toScreen) const;

    std::string _text;
    int _fontSize = 28;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    bool _richText = true;
    float _lineSpacing = 1.0f;
    bool _bestFit = false;
    int _minSize = 10, _maxSize = 40;
    int _renderedSize = 0;
    TextInk _ink;
    float _scale = 1.0f;  // Screen pixels per canvas unit at the last draw.
    // The text shaped at the last size drawn; kept while only the rectangle changes.
    ShapedText _shaped;
    std::string _shapedText;
    glm::vec4 _shapedColor{-1.0f};
    bool _shapedRich = true;
    unsigned _shapedGeneration = ~0u;  // Sprites may be replaced by a theme reload.
    glm::vec2 _pixelOffset{0.0f};      // Snaps the text to whole screen pixels.
};

}  // namespace Engine::UI
