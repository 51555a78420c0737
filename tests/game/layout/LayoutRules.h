#pragma once
// The rules a screen of the game keeps at every shape and in every language, checked on what a
// frame drew: the widgets of its screen canvases (ScreenWidgets.h gathers them) and the frame's
// pixels. Each broken rule is a Fault naming the widgets by their object paths.
//
//   std::vector<Fault> faults = LayoutRules::Check(widgets, frame, words);
//
// The rules, all measured in pixels of a 720-pixel-high screen (sizes scale with the screen):
//   overlap    two texts, buttons or text panels of one layer cover each other (a text on its own
//              button or panel does not count); texts side by side closer than half their
//              letters' height run together
//   sticks out a text or panel of the screen under the modal windows shows on both sides of a
//              window's panel
//   cut off    a text that did not fit its rectangle, or whose letters a clipping parent (not a
//              scroll list) or the screen's edge cuts; a button partly off the screen
//   floor      body text (set at 16 px or more) drawn under 16 px, any text under 13 px
//   contrast   a text's colour against the median of the pixels around its letters below 4.5:1
//              (3:1 from 24 px)
//   target     a button smaller than 44 x 44
//   language   a localised label whose key the language's table lacks; in Chinese, a Latin word
//              that the English table translates
//   void       in a level, the camera's clear colour where the ground should be
// A modal window (a full-screen backdrop that takes taps) starts a new layer; only the top layer
// is checked, apart from "sticks out".

#include "engine/render/Image.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <string>
#include <vector>

namespace LayoutRules {

using Engine::UI::Rect;

enum class WidgetKind {
    Text,
    Button,    // a button or drop-down that takes taps
    Panel,     // an image with texts on it, not part of a button
    Backdrop,  // a full-screen image that takes taps: a modal window starts here
};

struct Widget {
    std::string Path;  // object path from the canvas root: what a fault names
    WidgetKind Kind = WidgetKind::Text;
    Rect Box;       // screen pixels from the bottom-left
    int Layer = 0;  // 0 under every modal window; +1 from each backdrop on
    // An ancestor clips it to Clip (screen pixels); a scroll list's window clips its rows by
    // design.
    bool Clipped = false;
    Rect Clip;
    bool ClipScrolls = false;
    std::string Clipper;  // the clipping object's path
    std::string Button;   // the path of the button it is part of, if any
    // Texts: the letters' rectangle (screen pixels), whether the text fitted its rectangle, its
    // plain content (tags taken out), its key when it is a localised label, its size as set
    // and as drawn (720-pixel screen), its letters' colours.
    Rect Ink;
    bool Fits = true;
    std::string Content;
    std::string Key;
    float DesignedPx = 0.0f;
    float RenderedPx = 0.0f;
    std::vector<glm::vec4> Colors;
};

struct Frame {
    const Engine::Image* Pixels = nullptr;  // the rendered frame, top row first
    float ToReference = 1.0f;               // screen pixels to pixels of a 720-pixel-high screen
    // A level's frame: where no widget covers it, the clear colour means void.
    bool Level = false;
    glm::vec4 ClearColor{0.0f};
};

// The locale tables the language rules read: key to text.
struct Words {
    std::string Language;  // "en" or "zh-Hans": the one on screen
    std::map<std::string, std::string> English, Chinese;
};

struct Fault {
    std::string Rule;
    std::string Message;
};

inline constexpr float kBodyFloorPx = 16.0f;
inline constexpr float kSmallFloorPx = 13.0f;
inline constexpr float kLargeTextPx = 24.0f;
inline constexpr float kTouchTargetPx = 44.0f;

std::vector<Fault> Check(const std::vector<Widget>& widgets, const Frame& frame, const Words& words);

// WCAG contrast of two colours (linear blend of sRGB values as drawn, alpha ignored).
float Contrast(glm::vec3 a, glm::vec3 b);
// Text without its rich-text tags (<color=...>, </color>, <sprite=...>).
std::string PlainText(const std::string& rich);
// The Latin words of a text (runs of two or more letters A-Z, a-z).
std::vector<std::string> LatinWords(const std::string& text);

}  // namespace LayoutRules
