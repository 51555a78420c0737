// Text the game shows: locale tables, rich text and UTF-8.

#include <memory>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "engine/resources/Localization.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

namespace Fuzz {

// A table that cannot be read is reported and stands empty; the service keeps answering.
void Locale(std::span<const std::uint8_t> data) {
    static Engine::KeyValueStore store(ScratchFolder() / "locale.sqlite3");
    const std::filesystem::path folder = ScratchFolder() / "Locales";
    std::filesystem::create_directories(folder);
    WriteScratch("Locales/en.json", data);
    Engine::Localization localization([]() -> Engine::KeyValueStore& { return store; }, folder);
    localization.GetString("Play");
}

void RichText(std::span<const std::uint8_t> data) {
    const std::string_view markup = AsText(data);
    const auto runs = Engine::UI::RichText::Parse(markup, glm::vec4(1.0f));
    std::size_t length = 0;
    for (const auto& run : runs) length += run.text.size();
    // Tags only ever take text away.
    if (length > markup.size()) __builtin_trap();
}

// Decoding never fails and never yields a surrogate or a value past U+10FFFF; well-formed
// text (no replacement came out) encodes back to exactly its bytes.
void Utf8(std::span<const std::uint8_t> data) {
    const std::string_view text = AsText(data);
    const std::u32string decoded = Engine::UI::Utf8::Decode(text);
    std::string encoded;
    bool replaced = false;
    for (char32_t c : decoded) {
        if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) __builtin_trap();
        replaced = replaced || c == U'\uFFFD';
        encoded += Engine::UI::Utf8::Encode(c);
    }
    if (!replaced && encoded != text) __builtin_trap();
    if (Engine::UI::Utf8::Decode(encoded) != decoded) __builtin_trap();
}

}  // namespace Fuzz
