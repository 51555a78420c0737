/*
 * Tests what a frame drew against the layout rules and returns a fault for each breach it finds.
 * `Check` builds a `Checker`, whose constructor sorts the visible widgets into the topmost layer
 * and those under it; `Run` then compares pairs, looks for widgets showing behind windows, checks
 * texts and buttons singly and finally scans the level's image. Widget rectangles count y from the
 * bottom while images store the top row first, so each pixel read flips y. Without pixels the
 * contrast and void rules are skipped.
 */
#include "game/layout/LayoutRules.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>

namespace LayoutRules {

namespace {

// Rectangles touching along an edge, or covering each other by less than a pixel, do not count.
constexpr float kSlack = 1.0f;
// Texts of one line closer than this share of their letters' height run together.
constexpr float kTextGap = 0.5f;

// One decimal place, for messages only; `snprintf` cuts a longer number to the buffer.
std::string Px(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}

// Raising `hi` to at least `lo` gives rectangles that do not meet a size of zero instead of a
// negative one: spans 0 to 10 and 20 to 30 give `lo` 20 and `hi` 20.
Rect Intersect(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.Min(), b.Min());
    const glm::vec2 hi = glm::max(lo, glm::min(a.Max(), b.Max()));
    return Rect::FromMinMax(lo, hi);
}

// Both sides of the shared area must exceed the slack, so a strip 50 long and 1 wide does not
// count.
bool Meets(const Rect& a, const Rect& b) {
    const Rect i = Intersect(a, b);
    return i.width > kSlack && i.height > kSlack;
}

// Whether `inner` lies within `outer`, give or take the slack.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// `by` is added on each side, so the width grows by twice `by.x`.
Rect Grow(const Rect& r, glm::vec2 by) { return Rect::FromMinMax(r.Min() - by, r.Max() + by); }

// The character after the prefix must be a slash, or "Menu/PlayNow" would count as lying under
// "Menu/Play". A path is not under itself, and nothing is under an empty path.
bool IsUnder(const std::string& path, const std::string& ancestor) {
    return !ancestor.empty() && path.size() > ancestor.size() &&
           path.compare(0, ancestor.size(), ancestor) == 0 && path[ancestor.size()] == '/';
}

bool Related(const Widget& a, const Widget& b) { return IsUnder(a.Path, b.Path) || IsUnder(b.Path, a.Path); }

// What of a widget shows: its letters for a text, its rectangle otherwise, cut to a scroll list's
// window (rows scrolled out of it are out of sight by design).
Rect Shown(const Widget& w) {
    Rect r = w.Kind == WidgetKind::Text ? w.Ink : w.Box;
    // A row wholly outside its window comes out with no area, which makes the `Checker`
    // constructor drop it.
    if (w.Clipped) r = Intersect(r, w.Clip);
    return r;
}

const char* KindName(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::Text:
            return "text";
        case WidgetKind::Button:
            return "button";
        case WidgetKind::Panel:
            return "panel";
        case WidgetKind::Backdrop:
            return "backdrop";
    }
    return "widget";
}

std::string Name(const Widget& w) {
    std::string name = std::string(KindName(w.Kind)) + " " + w.Path;
    if (w.Kind == WidgetKind::Text) name += " \"" + w.Content + "\"";
    return name;
}

class Checker {
public:
    Checker(const std::vector<Widget>& widgets, const Frame& frame, const Words& words)
        : _frame(frame), _words(words) {
        int top = 0;
        // Backdrops count here although they are skipped below, so a window with nothing but its
        // backdrop still moves the rest of the screen to `_under`. With layers 0, 1 and 2, only
        // layer 2 is top.
        for (const Widget& w : widgets) top = std::max(top, w.Layer);
        const Rect screen = ScreenRect();
        for (const Widget& w : widgets) {
            if (w.Kind == WidgetKind::Backdrop) continue;
            const Rect shown = Shown(w);
            // Widgets wholly off the screen are dropped here, so the off-screen rule reports only
            // those that still show in part.
            if (shown.width <= 0.0f || shown.height <= 0.0f || !Meets(shown, screen)) continue;
            (w.Layer == top ? _top : _under).push_back(&w);
        }
        _all = &widgets;
    }

    // The faults are moved out at the end, so a `Checker` is good for one run.
    std::vector<Fault> Run() {
        Overlaps();
        SticksOut();
        for (const Widget* w : _top) {
            if (w->Kind == WidgetKind::Text) {
                CutOff(*w);
                Floor(*w);
                TextContrast(*w);
                Language(*w);
            } else if (w->Kind == WidgetKind::Button) {
                Target(*w);
                OffScreen(*w, w->Box);
            }
        }
        Void();
        return std::move(_faults);
    }

private:
    void Add(const char* rule, std::string message) { _faults.push_back({rule, std::move(message)}); }

    Rect ScreenRect() const {
        // With no image the screen's size is unknown. The huge rectangle keeps the right and top
        // edges from cutting anything, while the left and bottom edges at 0 still count.
        if (!_frame.Pixels) return {0, 0, 1e9f, 1e9f};
        return {0, 0, static_cast<float>(_frame.Pixels->Width), static_cast<float>(_frame.Pixels->Height)};
    }
    float Ref(float px) const { return px * _frame.ToReference; }

    void Overlaps() {
        for (std::size_t i = 0; i < _top.size(); ++i)
            for (std::size_t j = i + 1; j < _top.size(); ++j) Overlap(*_top[i], *_top[j]);
    }

    void Overlap(const Widget& a, const Widget& b) {
        // A widget and its ancestor in the object tree may cover each other, as a text does on its
        // own panel.
        if (Related(a, b)) return;
        const bool aText = a.Kind == WidgetKind::Text, bText = b.Kind == WidgetKind::Text;
        // A text on a button belongs to it wherever it sits in the button's tree.
        if (aText && !b.Button.empty() && a.Button == b.Button) return;
        if (bText && !a.Button.empty() && b.Button == a.Button) return;
        // Together with the two tests above, this skips every pair that shares a non-empty
        // `Button`, whatever the kinds, so two labels of one button are not compared either.
        if (!aText && !bText && !a.Button.empty() && a.Button == b.Button) return;
        Rect ra = Shown(a), rb = Shown(b);
        // Each text grows by a quarter of its height on either side. Two texts with letters 20 px
        // high grow 5 px towards each other, so with the 1 px slack a gap under 9 px is a fault.
        if (aText && bText) {
            // Letters of two texts need air between them: half their height, across.
            ra = Grow(ra, glm::vec2(ra.height * kTextGap * 0.5f, 0.0f));
            rb = Grow(rb, glm::vec2(rb.height * kTextGap * 0.5f, 0.0f));
        }
        if (!Meets(ra, rb)) return;
        // For two texts this is the overlap of the grown rectangles, so the size in the message
        // includes the added air.
        const Rect i = Intersect(ra, rb);
        Add("overlap", Name(a) + " and " + Name(b) + " overlap by " + Px(Ref(i.width)) + " x " +
                           Px(Ref(i.height)) + " px");
    }

    // Under a modal window the screen below is shaded and still. A box of that screen whose middle
    // the window's panel hides and whose ends show on both sides of it looks like a part of the
    // window left behind; one the panel covers at an edge is just under the window. (A window
    // under a window, a question over a panel, is not part of the screen.)
    void SticksOut() {
        for (const Widget* panel : _top) {
            if (panel->Kind != WidgetKind::Panel) continue;
            const Rect p = panel->Box;
            for (const Widget* w : _under) {
                // Only texts and panels of layer 0 are compared; buttons are left out.
                if (w->Kind == WidgetKind::Button || w->Layer != 0) continue;
                const Rect r = Shown(*w);
                if (!Meets(r, p)) continue;
                // For a panel from 100 to 500, a box from 50 to 550 passes both edges and is
                // reported, while one from 50 to 300 passes only the left edge and is not.
                const bool across = r.x < p.x - kSlack && r.x + r.width > p.x + p.width + kSlack;
                const bool along = r.y < p.y - kSlack && r.y + r.height > p.y + p.height + kSlack;
                if (across || along)
                    Add("sticks out", Name(*w) + " sticks out on both sides of " + Name(*panel));
            }
        }
    }

    void CutOff(const Widget& w) {
        if (!w.Fits) Add("cut off", Name(w) + " does not fit its rectangle");
        if (w.Clipped && !w.ClipScrolls && !Inside(w.Ink, w.Clip))
            Add("cut off", Name(w) + " is cut off by " + w.Clipper);
        // The letters are measured, not the text's box, so an oversized empty box does not count
        // as running off.
        OffScreen(w, w.Ink);
    }

    void OffScreen(const Widget& w, const Rect& r) {
        if (!Inside(r, ScreenRect())) Add("cut off", Name(w) + " runs off the screen");
    }

    void Floor(const Widget& w) {
        // The size as set picks the floor, the size as drawn is tested. A text set at 18 px and
        // drawn at 15 is under 16 - 0.75 = 15.25 and fails; one set at 14 and drawn at 13 meets
        // the small floor.
        const float floor = w.DesignedPx >= kBodyFloorPx ? kBodyFloorPx : kSmallFloorPx;
        // Sizes are whole canvas units, so a text set at the floor may draw a hair under it.
        if (w.RenderedPx < floor - 0.75f)
            Add("floor",
                Name(w) + " is drawn at " + Px(w.RenderedPx) + " px" +
                    (w.RenderedPx < w.DesignedPx - 0.75f ? " (shrunk from " + Px(w.DesignedPx) + ")" : "") +
                    ", under its " + Px(floor) + " px floor");
    }

    void Target(const Widget& w) {
        // The whole box is measured, not the part that shows, so a button half scrolled out of a
        // list is not reported as too small.
        const glm::vec2 size = w.Box.Size() * _frame.ToReference;
        if (size.x < kTouchTargetPx - 0.5f || size.y < kTouchTargetPx - 0.5f)
            Add("target", Name(w) + " is " + Px(size.x) + " x " + Px(size.y) + " px, under 44 x 44");
    }

    void TextContrast(const Widget& w);
    void Language(const Widget& w);
    void Void();

    // References and pointers into the arguments of `Check`; they must outlive the `Checker`.
    const Frame& _frame;
    const Words& _words;
    // Every widget, backdrops and lower layers included, because `Void` needs all that may hide
    // the level.
    const std::vector<Widget>* _all = nullptr;
    std::vector<const Widget*> _top, _under;
    std::vector<Fault> _faults;
};

glm::vec3 Linear(glm::vec3 c) {
    glm::vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = c[i] <= 0.04045f ? c[i] / 12.92f : std::pow((c[i] + 0.055f) / 1.055f, 2.4f);
    return out;
}

float Luminance(glm::vec3 c) {
    const glm::vec3 l = Linear(glm::clamp(c, 0.0f, 1.0f));
    return 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b;
}

// The pixels of a band 2 to 5 pixels around the letters: what the text is read against.
glm::vec3 Background(const Engine::Image& image, const Rect& ink, const Rect& within) {
    // Limiting the band to `within` keeps out pixels beyond a clipping parent, which are not
    // behind the text.
    const Rect outer = Intersect(Grow(ink, glm::vec2(5.0f)), within);
    const Rect inner = Grow(ink, glm::vec2(2.0f));
    std::vector<std::pair<float, glm::vec3>> samples;
    const int x0 = std::max(0, static_cast<int>(std::floor(outer.x)));
    const int x1 = std::min(image.Width, static_cast<int>(std::ceil(outer.x + outer.width)));
    const int y0 = std::max(0, static_cast<int>(std::floor(outer.y)));
    const int y1 = std::min(image.Height, static_cast<int>(std::ceil(outer.y + outer.height)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Tested at the pixel's centre, so a pixel belongs to the side on which most of it
            // lies.
            if (inner.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f})) continue;
            const glm::u8vec4 p = image.At(x, image.Height - 1 - y);
            const glm::vec3 c = glm::vec3(p) / 255.0f;
            samples.push_back({Luminance(c), c});
        }
    // With no pixel to sample, as when the letters fill the clip, the text is measured against
    // black.
    if (samples.empty()) return glm::vec3(0.0f);
    // Only the middle element needs its place, so a full sort is not needed. The median gives the
    // colour of a real pixel, and a few stray bright or dark ones do not shift it as they would a
    // mean.
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2),
                     samples.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return samples[samples.size() / 2].second;
}

void Checker::TextContrast(const Widget& w) {
    if (!_frame.Pixels || w.Colors.empty()) return;
    const Rect within = w.Clipped ? Intersect(w.Clip, ScreenRect()) : ScreenRect();
    const glm::vec3 back = Background(*_frame.Pixels, w.Ink, within);
    const float needed = w.RenderedPx >= kLargeTextPx ? 3.0f : 4.5f;
    for (const glm::vec4& color : w.Colors) {
        // A see-through letter shows the background through it.
        const glm::vec3 drawn = glm::mix(back, glm::vec3(color), glm::clamp(color.a, 0.0f, 1.0f));
        // White at half opacity on black is drawn as 0.5, luminance 0.214, which gives 0.264 /
        // 0.05, about 5.3, and passes. A fully transparent colour equals its background, gives 1
        // and fails.
        const float ratio = Contrast(drawn, back);
        if (ratio < needed) {
            char rgb[64];
            std::snprintf(rgb, sizeof rgb, "(%.2f %.2f %.2f) on (%.2f %.2f %.2f)",
                          static_cast<double>(drawn.r), static_cast<double>(drawn.g),
                          static_cast<double>(drawn.b), static_cast<double>(back.r),
                          static_cast<double>(back.g), static_cast<double>(back.b));
            Add("contrast",
                Name(w) + " has a contrast of " + Px(ratio) + ":1 " + rgb + ", under " + Px(needed) + ":1");
        }
    }
}

void Checker::Language(const Widget& w) {
    // Any language other than "zh-Hans" is checked against the English table.
    const bool chinese = _words.Language == "zh-Hans";
    const auto& table = chinese ? _words.Chinese : _words.English;
    if (!w.Key.empty() && !table.count(w.Key))
        Add("language",
            Name(w) + " shows the key \"" + w.Key + "\", which the " + _words.Language + " table lacks");
    if (!chinese) return;
    // A word of an English text whose Chinese text does without it has a translation.
    std::set<std::string> translated;
    for (const auto& [key, english] : _words.English) {
        const auto found = _words.Chinese.find(key);
        // A key without a Chinese text says nothing about whether its words are translated; its
        // absence is reported above when a label uses it.
        if (found == _words.Chinese.end()) continue;
        std::set<std::string> kept;
        for (std::string word : LatinWords(found->second)) {
            std::transform(word.begin(), word.end(), word.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            kept.insert(word);
        }
        for (std::string word : LatinWords(english)) {
            std::transform(word.begin(), word.end(), word.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            // If the English is "Boss HP" and the Chinese text keeps "HP", only "boss" is added.
            // The set spans all keys, so a word dropped in one entry counts as translated even
            // where another keeps it.
            if (!kept.count(word)) translated.insert(word);
        }
    }
    for (const std::string& word : LatinWords(w.Content)) {
        std::string lower = word;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (translated.count(lower)) {
            Add("language", Name(w) + " shows the English word \"" + word + "\" in Chinese");
            // One fault per text is enough; further English words in it are not listed.
            break;
        }
    }
}

void Checker::Void() {
    if (!_frame.Level || !_frame.Pixels) return;
    const Engine::Image& image = *_frame.Pixels;
    // Brought to the 0 to 255 steps of the image so that the two can be compared as whole numbers.
    const glm::ivec3 clear = glm::ivec3(glm::round(glm::vec3(_frame.ClearColor) * 255.0f));
    // Where widgets draw, the 3D view does not show: only the rest is looked at.
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(image.Width) *
                                      static_cast<std::size_t>(image.Height));
    for (const Widget& w : *_all) {
        if (w.Kind != WidgetKind::Panel && w.Kind != WidgetKind::Button && w.Kind != WidgetKind::Backdrop)
            continue;
        // Cutting to the screen keeps the indices below inside `covered`, whose row 0 is the
        // bottom of the screen.
        const Rect r = Intersect(w.Clipped ? Intersect(w.Box, w.Clip) : w.Box, ScreenRect());
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                        static_cast<std::size_t>(x)] = 1;
    }
    int open = 0, bare = 0;
    glm::vec2 sum(0.0f);
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            if (covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                        static_cast<std::size_t>(x)])
                continue;
            ++open;
            // Widened to signed integers, since the difference from the clear colour may be
            // negative.
            const glm::ivec3 p = glm::ivec3(glm::u8vec3(image.At(x, image.Height - 1 - y)));
            const glm::ivec3 d = glm::abs(p - clear);
            // One step of difference per channel is let through for rounding.
            if (d.x <= 1 && d.y <= 1 && d.z <= 1) {
                ++bare;
                sum += glm::vec2(static_cast<float>(x), static_cast<float>(y));
            }
        }
    // A few pixels of the clear colour may come from a seam; a patch is void.
    if (open == 0 || static_cast<float>(bare) < 0.002f * static_cast<float>(open)) return;
    // `bare` cannot be zero here, because the test above returns when it is. With 100000 open
    // pixels, about 200 bare ones are needed to get this far. The point is an average, so for two
    // separate patches it lies between them.
    const glm::vec2 at = sum / static_cast<float>(bare);
    Add("void", "the clear colour shows on " +
                    Px(100.0f * static_cast<float>(bare) / static_cast<float>(open)) +
                    " % of the level's view (centred near " + Px(at.x) + ", " + Px(at.y) +
                    " px from the bottom-left): the view passes the ground's edge");
}

}  // namespace

// The lighter colour goes on top, so the order of the arguments does not matter and equal colours
// give 1.
float Contrast(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::string PlainText(const std::string& rich) {
    std::string out;
    for (std::size_t i = 0; i < rich.size(); ++i) {
        if (rich[i] == '<') {
            const std::size_t end = rich.find('>', i);
            // A "<" that is never closed gives an empty tag and stays in the text, as do tags
            // other than the three kinds below.
            const std::string tag = end == std::string::npos ? "" : rich.substr(i + 1, end - i - 1);
            if (tag.rfind("color", 0) == 0 || tag.rfind("/color", 0) == 0 || tag.rfind("sprite", 0) == 0) {
                // Moves to the ">", which the loop's own step then passes: "<color=red>Hi</color>"
                // becomes "Hi".
                i = end;
                continue;
            }
        }
        out += rich[i];
    }
    return out;
}

std::vector<std::string> LatinWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // The added space ends the last word, which would otherwise never be stored.
    for (char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += c;
            continue;
        }
        // Single letters are dropped: "HP x 5" gives only "HP".
        if (word.size() >= 2) words.push_back(word);
        word.clear();
    }
    return words;
}

// The faults own their strings, so the result may outlive the widgets and the frame.
std::vector<Fault> Check(const std::vector<Widget>& widgets, const Frame& frame, const Words& words) {
    return Checker(widgets, frame, words).Run();
}

}  // namespace LayoutRules
