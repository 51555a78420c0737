/*
 * Turns text into positioned glyph and sprite quads, in pixels with y pointing up from the box's
 * lower-left corner. Shape makes a flat list of items with their advances, and Layout breaks that
 * list into lines, measures the block and, if asked to render, places the quads. BestFitSize
 * repeats the measuring pass at different sizes. Settings passed to Layout must carry the pixel
 * size the items were shaped at, because advances and line metrics are combined.
 */
#include "engine/ui/TextLayout.h"

#include "engine/base/Log.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Utf8.h"

#include <cmath>
#include <set>

namespace Engine::UI::TextLayout {
namespace {

using Item = ShapedGlyph;

struct Line {
    size_t begin, end;  // Items [begin, end).
    float width;        // Without trailing spaces.
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Ideographs, kana, hangul and CJK punctuation may break anywhere.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

// Used both for the advance in BuildItems and for the quad in Layout, so the space kept for a
// sprite matches what is drawn.
float SpriteHeight(int pixelSize) { return std::round(pixelSize * 1.05f); }

// The static set lets each sheet and index pair warn once, although the same text may be shaped
// many times.
void WarnMissingSheet(const std::string& sheet, int index) {
    static std::set<std::string> warned;
    std::string key = sheet + "#" + std::to_string(index);
    if (warned.insert(key).second)
        Log::Warning("UI text: no sprite " + std::to_string(index) + " in sprite sheet '" + sheet + "'");
}

std::vector<Item> BuildItems(FontLibrary& fonts, const SpriteLibrary* sprites, std::string_view text,
                             const TextSettings& s) {
    std::vector<Item> items;
    items.reserve(text.size());
    std::vector<RichTextRun> runs;
    if (s.RichText) {
        runs = RichText::Parse(text, s.Color);
    } else {
        runs.push_back(RichTextRun{RichTextRun::Kind::Text, std::string(text), s.Color, {}, 0});
    }
    for (const RichTextRun& run : runs) {
        if (run.kind == RichTextRun::Kind::Sprite) {
            const Sprite* sprite = sprites ? sprites->FindInSheet(run.sheet, run.spriteIndex) : nullptr;
            if (!sprite) {
                WarnMissingSheet(run.sheet, run.spriteIndex);
                continue;
            }
            float h = SpriteHeight(s.PixelSize);
            // The code point is 0, so line breaking treats a sprite like an ordinary letter. At
            // pixel size 20 a square sprite is 21 high and advances round(21 + 1.6) = 23.
            items.push_back(
                {0, sprite, nullptr, std::round(h * sprite->Aspect() + s.PixelSize * 0.08f), run.color});
            continue;
        }
        for (size_t i = 0; i < run.text.size();) {
            char32_t cp = Utf8::Next(run.text, i);
            // Dropping the carriage return makes "\r\n" count as one line break.
            if (cp == U'\r') continue;
            // Measuring needs no bitmap, so none is asked for yet. The item keeps a pointer to the
            // library's entry, which must stay in place as long as the item is used.
            const GlyphInfo* glyph = cp == U'\n' ? nullptr : &fonts.Glyph(cp, s.PixelSize, false);
            items.push_back({cp, nullptr, glyph, glyph ? glyph->advance : 0.0f, run.color});
        }
    }
    return items;
}

// Trailing spaces are left out so they cannot shift centred or right-aligned lines; a range of
// spaces alone has width 0.
float Width(const std::vector<Item>& items, size_t begin, size_t end) {
    while (end > begin && IsSpace(items[end - 1].cp)) --end;
    float w = 0.0f;
    for (size_t i = begin; i < end; ++i) w += items[i].advance;
    return w;
}

// Fills lines greedily and goes back to the last allowed break on overflow. With five items "ab
// cd" of advance 10 and a box 40 wide, "d" would reach 50, so the line ends after the space with
// width 20 and "cd" starts the next one. The half pixel of slack absorbs rounding.
std::vector<Line> BreakLines(const std::vector<Item>& items, const TextSettings& s, bool& fitsWidth) {
    std::vector<Line> lines;
    fitsWidth = true;
    const float maxWidth = s.Box.x;
    size_t lineStart = 0;
    size_t lastBreak = 0;  // Item index a line may start at; 0 = none in this line.
    float x = 0.0f;
    auto finish = [&](size_t end) {
        lines.push_back({lineStart, end, Width(items, lineStart, end)});
        if (lines.back().width > maxWidth + 0.5f) fitsWidth = false;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.cp == U'\n') {
            finish(i);
            lineStart = i + 1;
            lastBreak = 0;
            x = 0.0f;
            continue;
        }
        if (IsCjk(item.cp) && i > lineStart) lastBreak = i;
        // Spaces never start a new line themselves; they may hang over the edge, as Width ignores
        // them. Requiring i > lineStart leaves at least one item on each line, even if it is wider
        // than the box.
        if (s.Wrap && !IsSpace(item.cp) && i > lineStart && x + item.advance > maxWidth + 0.5f) {
            // A word with no break in it is split right before the item that overflows.
            size_t breakAt = lastBreak > lineStart ? lastBreak : i;
            finish(breakAt);
            // Spaces at the break are skipped so the next line starts with visible content. Item i
            // is not a space, so the skip stops there at the latest.
            lineStart = breakAt;
            while (lineStart < items.size() && IsSpace(items[lineStart].cp)) ++lineStart;
            lastBreak = 0;
            x = 0.0f;
            // Items between the break and i have moved to the new line, so their advances are
            // summed again.
            for (size_t k = lineStart; k < i; ++k) x += items[k].advance;
        }
        x += item.advance;
        if (IsSpace(item.cp)) lastBreak = i + 1;
    }
    // This runs for empty text as well, so there is at least one line and lines.size() - 1 below
    // cannot wrap around.
    finish(items.size());
    return lines;
}

}  // namespace

ShapedText Shape(FontLibrary& fonts, const SpriteLibrary* sprites, std::string_view text,
                 const TextSettings& s) {
    return ShapedText{BuildItems(fonts, sprites, text, s), s.PixelSize};
}

TextLayoutResult Layout(FontLibrary& fonts, const SpriteLibrary* sprites, std::string_view text,
                        const TextSettings& s, bool render) {
    return Layout(fonts, Shape(fonts, sprites, text, s), s, render);
}

TextLayoutResult Layout(FontLibrary& fonts, const ShapedText& shaped, const TextSettings& s, bool render) {
    TextLayoutResult result;
    const std::vector<Item>& items = shaped.items;
    bool fitsWidth = true;
    std::vector<Line> lines = BreakLines(items, s, fitsWidth);

    const LineMetrics metrics = fonts.Line(s.PixelSize);
    const float lineHeight = std::round(metrics.lineHeight * s.LineSpacing);
    // With ascender 18, descender 5 and line height 28, three lines give 18 + 5 + 56 = 79.
    const float height = metrics.ascender + metrics.descender + lineHeight * float(lines.size() - 1);
    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    result.size = {widest, height};
    result.lineCount = static_cast<int>(lines.size());
    result.fits = fitsWidth && height <= s.Box.y + 0.5f;
    if (!render) return result;
    result.quads.reserve(items.size());

    // Relies on the enum's order, row by row with three columns: value 5 gives column 2 (right)
    // and row 1 (middle).
    const int column = static_cast<int>(s.Alignment) % 3;
    const int row = static_cast<int>(s.Alignment) / 3;
    // This is the upper edge of the text block. In a box 100 high, a block of 40 starts at 100, 70
    // or 40 for top, middle and bottom.
    float top = row == 0 ? s.Box.y : row == 1 ? (s.Box.y + height) * 0.5f : height;
    // The line height is rounded too, so each later baseline also stays on a whole pixel.
    float baseline = std::round(top - metrics.ascender);
    for (const Line& line : lines) {
        float x = column == 0 ? 0.0f : column == 1 ? (s.Box.x - line.width) * 0.5f : s.Box.x - line.width;
        x = std::round(x);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& item = items[i];
            if (item.sprite) {
                float h = SpriteHeight(s.PixelSize);
                float w = h * item.sprite->Aspect();
                float bottom = baseline - std::round(s.PixelSize * 0.16f);
                // Inline pictures keep their own colours; only the span's alpha applies.
                result.quads.push_back({Rect{x + std::round(s.PixelSize * 0.04f), bottom, w, h},
                                        item.sprite->region.uv, item.sprite->region.layer,
                                        glm::vec4(1.0f, 1.0f, 1.0f, item.color.a)});
            } else if (!IsSpace(item.cp)) {
                // Shaping may have fetched metrics only, so the bitmap is requested here. The
                // glyph pointer is set, because newlines, which have none, are never part of a
                // line's range.
                const GlyphInfo& g =
                    item.glyph->hasBitmap ? *item.glyph : fonts.Glyph(item.cp, s.PixelSize, true);
                if (g.width > 0 && g.height > 0) {
                    float gx = std::round(x) + float(g.bearingX);
                    float gy = baseline + float(g.bearingY - g.height);
                    result.quads.push_back({Rect{gx, gy, float(g.width), float(g.height)}, g.region.uv,
                                            g.region.layer, item.color});
                }
            }
            x += item.advance;
        }
        baseline -= lineHeight;
    }
    return result;
}

// Binary search for the largest size that fits, assuming that smaller sizes fit whenever a larger
// one does. From 10 to 40 it tries 25 first, then 33 if that fits or 17 if not. If nothing fits,
// the result is minSize.
int BestFitSize(FontLibrary& fonts, const SpriteLibrary* sprites, std::string_view text, TextSettings s,
                int minSize, int maxSize) {
    if (maxSize < minSize) std::swap(minSize, maxSize);
    int lo = minSize, hi = maxSize, best = minSize;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        s.PixelSize = mid;
        if (Layout(fonts, sprites, text, s, false).fits) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

}  // namespace Engine::UI::TextLayout
