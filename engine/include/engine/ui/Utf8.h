#pragma once
// UTF-8 decoding for text layout; malformed bytes decode as U+FFFD instead of failing.

#include <string>
#include <string_view>

namespace Engine::UI::Utf8 {

// Decodes the code point at text[i] and advances i past it.
char32_t Next(std::string_view text, size_t& i);

std::u32string Decode(std::string_view text);
std::string Encode(char32_t codepoint);

}  // namespace Engine::UI::Utf8
