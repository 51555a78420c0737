/*
 * Converts a menu window between its enum value, its text name and its JSON form, in which content
 * may give either the name or the number. Reading compares text with the same names that writing
 * produces, so the two directions share one spelling.
 */
#include "game/config/MainMenuHud.h"

#include "game/config/ConfigJson.h"

#include <string>

namespace Game::UI::Hud {

const char* MainMenuHudName(MainMenuHud hud) {
    switch (hud) {
        case MainMenuHud::PlayerHud:
            return "PlayerHud";
        case MainMenuHud::WeaponHud:
            return "WeaponHud";
        case MainMenuHud::WorldHud:
            return "WorldHud";
    }
    return nullptr;
}

}  // namespace Game::UI::Hud

namespace Engine::Json {

using Game::UI::Hud::MainMenuHud;

namespace {

constexpr MainMenuHud kWindows[] = {MainMenuHud::PlayerHud, MainMenuHud::WeaponHud, MainMenuHud::WorldHud};
constexpr const char* kExpected = "0 (PlayerHud), 1 (WeaponHud) or 2 (WorldHud)";

}  // namespace

Value Codec<MainMenuHud>::Write(MainMenuHud hud) {
    const char* name = Game::UI::Hud::MainMenuHudName(hud);
    // A value without a name is written as its number: 7 becomes 7, which Read then refuses.
    if (name) return name;
    return static_cast<int>(hud);
}

void Codec<MainMenuHud>::Read(const Value& value, MainMenuHud& out, Reader& reader) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // The match is exact, case included, so "playerhud" is refused.
        for (MainMenuHud hud : kWindows) {
            if (text == Game::UI::Hud::MainMenuHudName(hud)) {
                out = hud;
                return;
            }
        }
        reader.Fail(std::string("expected ") + kExpected + ", got \"" + text + "\"");
    }
    if (!value.is_number_integer()) reader.FailType(std::string("a menu window: ") + kExpected, value);
    const std::int64_t number = value.get<std::int64_t>();
    // The range is tested on the 64-bit number before the cast, so 4294967297 is reported instead
    // of being narrowed to 1.
    if (number < 0 || number > 2) reader.Fail(std::string("expected ") + kExpected + ", got " + value.dump());
    out = static_cast<MainMenuHud>(number);
}

}  // namespace Engine::Json
