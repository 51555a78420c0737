/*
 * Converts between UTF-8 bytes and code points. Malformed input does not fail: Next yields U+FFFD
 * for it and moves on, so Decode reaches the end of any text.
 */
#include "engine/ui/Utf8.h"

namespace Engine::UI::Utf8 {

// Reads the code point at i and moves i past it. The caller must ensure i is below s.size(); i
// then advances by at least one byte, which is what ends Decode's loop.
char32_t Next(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xe0) == 0xc0) {
        extra = 1;
        cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
        extra = 2;
        cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return U'\uFFFD';
    }
    // A missing or foreign continuation byte ends the sequence there; that byte starts the next one.
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xc0) != 0x80) {
            // In E2 82 41 the third byte fails at k = 2, so i moves by 2 and 41 is read next as
            // 'A'.
            i += k;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (byte(i + k) & 0x3f);
    }
    i += extra + 1;
    // Overlong forms (a code point spelt in more bytes than it needs) are malformed too.
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the 0x80 that two bytes require, so it is refused.
    if (cp < kShortest[extra]) return U'\uFFFD';
    if (cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return U'\uFFFD';
    return cp;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) out.push_back(Next(text, i));
    return out;
}

// Picks the shortest form: U+20AC takes three bytes, E2 82 AC. The range is not checked, so cp
// must be a valid code point.
std::string Encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return out;
}

}  // namespace Engine::UI::Utf8
