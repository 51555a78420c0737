/*
 * Turns markup with colour and sprite tags into a flat list of runs, each with its own colour.
 * Parse cuts the string at the angle brackets and feeds a Parser, which keeps a stack of colours:
 * an opening colour tag pushes, a closing one pops, and text or sprites take the top. A tag that
 * is not understood goes back in as plain text, so malformed markup stays visible and raises no
 * error. Colour names are looked up in an override list shared by the whole program, then in the
 * built-in table; a changed override affects later parses only, because runs store colour values.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <utility>

namespace Engine::UI::RichText {
namespace {

// The colour is packed with red in the top byte and alpha in the lowest. Names must be lower case,
// since ParseColor lowers its input before comparing.
struct NamedColor {
    const char* name;
    unsigned rgba;
};

// The colour names designers know from mainstream engines' rich text.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},    {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"gray", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},      {"olive", 0x808000ff},
    {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
};

// Names given their own colour by SetNamedColor, matched before the list above.
std::vector<std::pair<std::string, glm::vec4>>& Overrides() {
    static std::vector<std::pair<std::string, glm::vec4>> overrides;
    return overrides;
}

std::string Lower(std::string_view value) {
    std::string lower(value);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Spreads the four bytes over 0 to 1: 0xffa500ff becomes 1, 0.647, 0, 1.
glm::vec4 FromRgba(unsigned v) {
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
            (v & 0xff) / 255.0f};
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Removes one matching pair of quotes. The size test keeps a lone quote from counting as both
// ends, and spaces inside the quotes stay.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// Only s is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// <sprite="Sheet" index=N> (the name may also stand unquoted); returns false if malformed.
bool ParseSpriteTag(std::string_view body, std::string& sheet, int& index) {
    // The caller has already matched the first six characters, so this substr cannot throw.
    body = Trim(body.substr(6));  // after "sprite"
    if (body.empty() || body.front() != '=') return false;
    body = Trim(body.substr(1));
    std::string_view name;
    if (!body.empty() && (body.front() == '"' || body.front() == '\'')) {
        // A quoted name may contain spaces and ends at the same kind of quote that opened it. With
        // "Icons" index=3, the name is Icons and the rest is index=3.
        size_t close = body.find(body.front(), 1);
        if (close == std::string_view::npos) return false;
        name = body.substr(1, close - 1);
        body = body.substr(close + 1);
    } else {
        // An unquoted name ends at the first space or tab; with neither, the name takes everything
        // and no index remains.
        size_t end = body.find_first_of(" \t");
        name = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view{} : body.substr(end);
    }
    if (name.empty()) return false;
    body = Trim(body);
    // The index stays 0 when the tag gives none.
    int value = 0;
    if (!body.empty()) {
        if (!StartsWithNoCase(body, "index")) return false;
        body = Trim(body.substr(5));
        if (body.empty() || body.front() != '=') return false;
        body = Unquote(body.substr(1));
        auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
        // The whole value must be a number, so 3x is refused, as are negative and overflowing
        // values.
        if (ec != std::errc() || ptr != body.data() + body.size() || value < 0) return false;
    }
    // The outputs are written only here, after every check has passed.
    sheet.assign(name);
    index = value;
    return true;
}

class Parser {
public:
    // The base colour lies at the bottom of the stack and is never popped, so back() is always
    // valid.
    explicit Parser(glm::vec4 base) { _colors.push_back(base); }

    void Text(std::string_view s) {
        if (s.empty()) return;
        glm::vec4 c = _colors.back();
        // Joins text of the same colour into one run. Parse may deliver "a < b" in three pieces,
        // and they still come out as a single run; a sprite in between starts a new one.
        if (!_runs.empty() && _runs.back().kind == RichTextRun::Kind::Text && _runs.back().color == c) {
            _runs.back().text.append(s);
            return;
        }
        RichTextRun run;
        run.text.assign(s);
        run.color = c;
        _runs.push_back(std::move(run));
    }

    // Returns false when the tag is not one we understand; the caller keeps it as text.
    bool Tag(std::string_view body) {
        std::string_view t = Trim(body);
        if (StartsWithNoCase(t, "/color") && Trim(t.substr(6)).empty()) {
            // A closing tag with no open colour is refused and so shows as text.
            if (_colors.size() <= 1) return false;
            _colors.pop_back();
            return true;
        }
        if (StartsWithNoCase(t, "color")) {
            std::string_view rest = Trim(t.substr(5));
            // Also turns away longer words that merely begin with color, such as colorful.
            if (rest.empty() || rest.front() != '=') return false;
            auto color = ParseColor(Unquote(rest.substr(1)));
            if (!color) return false;
            _colors.push_back(*color);
            return true;
        }
        if (StartsWithNoCase(t, "sprite")) {
            RichTextRun run;
            run.kind = RichTextRun::Kind::Sprite;
            run.color = _colors.back();
            // The run is added only after the tag has parsed, so a malformed sprite leaves nothing
            // behind.
            if (!ParseSpriteTag(t, run.sheet, run.spriteIndex)) return false;
            _runs.push_back(std::move(run));
            return true;
        }
        return false;
    }

    // Moves the runs out, so call it once, at the end.
    std::vector<RichTextRun> Take() { return std::move(_runs); }

private:
    std::vector<glm::vec4> _colors;
    std::vector<RichTextRun> _runs;
};

}  // namespace

std::optional<glm::vec4> ParseColor(std::string_view value) {
    value = Trim(value);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        unsigned v = 0;
        // Eight hex digits fit in the 32 bits of v. The end pointer check refuses a value with a
        // stray character in it, such as #12x456.
        auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        if (ec != std::errc() || ptr != hex.data() + hex.size()) return std::nullopt;
        // Six digits carry no alpha, so they are shifted up and made opaque: #ff8000 becomes
        // 0xff8000ff.
        if (hex.size() == 6) v = (v << 8) | 0xff;
        return FromRgba(v);
    }
    const std::string lower = Lower(value);
    for (const auto& [name, color] : Overrides())
        if (lower == name) return color;
    for (const NamedColor& named : kNamedColors)
        if (lower == named.name) return FromRgba(named.rgba);
    return std::nullopt;
}

// Replaces an existing entry instead of adding a second, because the lookup stops at the first
// match.
void SetNamedColor(std::string_view name, glm::vec4 color) {
    const std::string lower = Lower(name);
    for (auto& entry : Overrides())
        if (entry.first == lower) {
            entry.second = color;
            return;
        }
    Overrides().emplace_back(lower, color);
}

void ResetNamedColors() { Overrides().clear(); }

std::vector<RichTextRun> Parse(std::string_view markup, glm::vec4 baseColor) {
    Parser parser(baseColor);
    size_t i = 0;
    // The first '>' at or after the current '<', kept between tags: searching anew from every
    // '<' would read the rest of the text once per '<' when no '>' follows.
    size_t close = 0;
    while (i < markup.size()) {
        size_t open = markup.find('<', i);
        if (open == std::string_view::npos) {
            parser.Text(markup.substr(i));
            break;
        }
        parser.Text(markup.substr(i, open - i));
        // A tag ends at the first '>' unless another '<' comes first (then this '<' is text).
        if (close != std::string_view::npos && close <= open) close = markup.find('>', open + 1);
        // In "a<b<color=red>c" the first bracket is at 1, the next at 3 and the closing one at 13.
        // Since 3 comes before 13, the first bracket becomes text and the scan resumes at 2; the
        // bracket at 3 then reuses the 13 and yields the tag color=red.
        size_t nextOpen = markup.find('<', open + 1);
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            parser.Text(markup.substr(open, 1));
            i = open + 1;
            continue;
        }
        // A refused tag is put back with both its brackets, exactly as written.
        if (!parser.Tag(markup.substr(open + 1, close - open - 1)))
            parser.Text(markup.substr(open, close - open + 1));
        i = close + 1;
    }
    return parser.Take();
}

// Colour tags vanish and sprites add nothing, while tags that were not understood remain in the
// result. The base colour has no effect here.
std::string PlainText(std::string_view markup) {
    std::string out;
    for (const RichTextRun& run : Parse(markup))
        if (run.kind == RichTextRun::Kind::Text) out += run.text;
    return out;
}

}  // namespace Engine::UI::RichText
