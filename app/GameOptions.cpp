// The game's and the app's flags: each value is read by one function, which both the table's
// check (at parse time, for the error) and ReadGameOptions (for the value) call.

#include "app/GameOptions.h"

#include <algorithm>
#include <cctype>

namespace App {

namespace {

// A count of levels stops well short of its type's end, so that it times anything never overflows.
constexpr int kMaxLevels = 1'000'000;

int ReadLevelNumber(std::string_view flag, std::string_view text) {
    return static_cast<int>(Engine::CommandLineNumber(flag, text, 1, kMaxLevels));
}

std::string ReadAutoplayStyle(std::string_view text) {
    if (text != "stand" && text != "kite" && text != "fight")
        throw Engine::CommandLineError("--autoplay-style: expected stand, kite or fight, got \"" +
                                       std::string(text) + "\"");
    return std::string(text);
}

std::array<int, 4> ReadSafeArea(std::string_view text) {
    std::array<int, 4> margins{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        const bool last = i == 3;
        if (last != (comma == std::string_view::npos))
            throw Engine::CommandLineError(
                "--safe-area: expected four margins LEFT,TOP,RIGHT,BOTTOM in pixels, got \"" +
                std::string(text) + "\"");
        margins[i] = static_cast<int>(Engine::CommandLineNumber(
            "--safe-area", text.substr(start, last ? std::string_view::npos : comma - start), 0, 16384));
        start = comma + 1;
    }
    return margins;
}

// A locale code as the string tables are named: letters, digits and '-', at most 16. Whether the
// game has it is the game's to say once its content is known (GameLaunch.cpp).
std::string ReadLocaleCode(std::string_view text) {
    const bool plain =
        !text.empty() && text.size() <= 16 && std::all_of(text.begin(), text.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
        });
    if (!plain)
        throw Engine::CommandLineError("--lang: expected a language code such as en or zh-Hans, got \"" +
                                       std::string(text) + "\"");
    return std::string(text);
}

// Margins that take more than a third of the screen on a side leave no room for the buttons.
void CheckSafeArea(const std::array<int, 4>& margins, const Engine::LaunchOptions& options) {
    // The screen is landscape: a portrait --screensize is turned, so the long side is the width.
    const int w = options.Width.value_or(Engine::LaunchOptions::kDefaultWidth);
    const int h = options.Height.value_or(Engine::LaunchOptions::kDefaultHeight);
    const int width = std::max(w, h), height = std::min(w, h);
    constexpr const char* kSides[] = {"left", "top", "right", "bottom"};
    for (std::size_t i = 0; i < 4; ++i) {
        const int side = i % 2 == 0 ? width : height;
        if (margins[i] * 3 > side)
            throw Engine::CommandLineError(
                "--safe-area: the " + std::string(kSides[i]) + " margin " + std::to_string(margins[i]) +
                " takes more than a third of the screen's " + std::to_string(side) + " pixels");
    }
}

void CheckRules(const Engine::LaunchOptions& options) {
    const GameOptions game = ReadGameOptions(options);
    if (game.SafeArea) CheckSafeArea(*game.SafeArea, options);
    if (game.Levels && !game.Autoplay) throw Engine::CommandLineError("--levels: needs --autoplay");
    if (!game.AutoplayStyle.empty() && !game.Autoplay)
        throw Engine::CommandLineError("--autoplay-style: needs --autoplay");
    // The built-in player is the run's only input, and it starts where a player starts.
    if (game.Autoplay && !options.InputScript.empty())
        throw Engine::CommandLineError("--autoplay: not with --input-script");
    if (game.Autoplay && game.Level) throw Engine::CommandLineError("--autoplay: not with --level");
    // The platform's build list has no levels of its own to warp to, nor a menu to play through.
    if (game.Platform && game.Level) throw Engine::CommandLineError("--level: not with --platform");
    if (game.Platform && game.Autoplay) throw Engine::CommandLineError("--autoplay: not with --platform");
}

}  // namespace

Engine::CommandLineTable GameCommandLine() {
    Engine::CommandLineTable table;
    table.Flags = {
        {"--show-fps", "", "show the frame-rate overlay", {}},
        {"--level", "N", "start the N-th configured level right after start-up",
         [](std::string_view text) { ReadLevelNumber("--level", text); }},
        {"--platform", "", "start with the store platform's login and video scene", {}},
        {"--autoplay", "", "let the built-in player play through the real screens", {}},
        {"--levels", "N", "with --autoplay: quit after N levels",
         [](std::string_view text) { ReadLevelNumber("--levels", text); }},
        {"--autoplay-style", "S", "with --autoplay: stand (never touches), kite (only runs) or fight",
         [](std::string_view text) { ReadAutoplayStyle(text); }},
        {"--safe-area", "L,T,R,B", "screen margins in pixels kept free of buttons (notch, corners)",
         [](std::string_view text) { ReadSafeArea(text); }},
        {"--lang", "CODE", "the language of the screens: en or zh-Hans (kept for later runs)",
         [](std::string_view text) { ReadLocaleCode(text); }},
    };
    table.Check = CheckRules;
    return table;
}

GameOptions ReadGameOptions(const Engine::LaunchOptions& options) {
    GameOptions game;
    game.ShowFps = options.Has("--show-fps");
    game.Platform = options.Has("--platform");
    game.Autoplay = options.Has("--autoplay");
    if (auto text = options.Value("--level")) game.Level = ReadLevelNumber("--level", *text);
    if (auto text = options.Value("--levels")) game.Levels = ReadLevelNumber("--levels", *text);
    if (auto text = options.Value("--autoplay-style")) game.AutoplayStyle = ReadAutoplayStyle(*text);
    if (auto text = options.Value("--safe-area")) game.SafeArea = ReadSafeArea(*text);
    if (auto text = options.Value("--lang")) game.Language = ReadLocaleCode(*text);
    return game;
}

}  // namespace App
