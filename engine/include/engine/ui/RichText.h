#pragma once
// Rich-text markup for UI labels: colour spans and inline sprites, parsed into runs.
//
//   <color=red>..</color>, <color=#rrggbb>..</color>, <color=#rrggbbaa>..</color>  nestable spans
//   <sprite="SheetName" index=N>   sprite N of the named sprite sheet, drawn at text height
//
// Anything that is not one of these well-formed tags (unknown tags, bad colours, a closing tag
// with nothing open, a '<' without '>') is kept as literal text; a span left open runs to the end.

#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {

struct RichTextRun {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    std::string text;       // UTF-8; Kind::Text only.
    glm::vec4 color{1.0f};  // The span's colour (the base colour outside any span).
    std::string sheet;      // Kind::Sprite only.
    int spriteIndex = 0;    // Kind::Sprite only.
    bool operator==(const RichTextRun&) const = default;
};

namespace RichText {

// Splits markup into runs; adjacent text of one colour forms one run.
std::vector<RichTextRun> Parse(std::string_view markup, glm::vec4 baseColor = glm::vec4(1.0f));

// Strips the markup, leaving the text a reader sees (sprites as nothing).
std::string PlainText(std::string_view markup);

// "red", "#ff8000", "#ff800080" -> colour; nullopt for anything else.
std::optional<glm::vec4> ParseColor(std::string_view value);

// What a colour name stands for from now on, for every text shaped after the call (a dark theme
// wants a lighter "green"). Names are matched without case; a name not in the list is added.
// Main thread; UISystem::InvalidateAll redraws texts already shown.
void SetNamedColor(std::string_view name, glm::vec4 color);
// The names' own colours again.
void ResetNamedColors();

}  // namespace RichText
}  // namespace Engine::UI
