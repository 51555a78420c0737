// The game's command line parser.

#include "engine/runtime/CommandLine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>

namespace Engine {

namespace {

// Frames and counts stop well short of their type's end, so that a frame number plus one, or a
// count of levels times anything, never overflows: a billion frames is 193 days at 60 a second.
constexpr std::int64_t kMaxFrames = 1'000'000'000;
constexpr int kMaxLevels = 1'000'000;

template <typename T>
T ParseNumber(std::string_view option, std::string_view text, T min, T max = std::numeric_limits<T>::max()) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw CommandLineError(std::string(option) + ": expected a whole number, got \"" + std::string(text) +
                               "\"");
    if (value < min)
        throw CommandLineError(std::string(option) + ": must be at least " + std::to_string(min) + ", got " +
                               std::string(text));
    if (value > max)
        throw CommandLineError(std::string(option) + ": must be at most " + std::to_string(max) + ", got " +
                               std::string(text));
    return value;
}

void ParseSize(std::string_view text, LaunchOptions& options) {
    std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        throw CommandLineError("--screensize: expected WIDTHxHEIGHT (e.g. 1920x1080), got \"" +
                               std::string(text) + "\"");
    int width = ParseNumber<int>("--screensize", text.substr(0, x), 1);
    int height = ParseNumber<int>("--screensize", text.substr(x + 1), 1);
    constexpr int kLargest = 16384;
    if (width > kLargest || height > kLargest)
        throw CommandLineError("--screensize: " + std::string(text) + " is larger than " +
                               std::to_string(kLargest) + " pixels on a side");
    options.Width = width;
    options.Height = height;
}

std::array<int, 4> ParseSafeArea(std::string_view text) {
    std::array<int, 4> margins{};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        const bool last = i == 3;
        if (last != (comma == std::string_view::npos))
            throw CommandLineError(
                "--safe-area: expected four margins LEFT,TOP,RIGHT,BOTTOM in pixels, got \"" +
                std::string(text) + "\"");
        margins[static_cast<std::size_t>(i)] = ParseNumber<int>(
            "--safe-area", text.substr(start, last ? std::string_view::npos : comma - start), 0, 16384);
        start = comma + 1;
    }
    return margins;
}

// Margins that take more than a third of the screen on a side leave no room for the buttons.
void CheckSafeArea(const LaunchOptions& options) {
    if (!options.SafeArea) return;
    const std::array<int, 4>& m = *options.SafeArea;
    // The screen is landscape: a portrait --screensize is turned, so the long side is the width.
    const int w = options.Width.value_or(LaunchOptions::kDefaultWidth);
    const int h = options.Height.value_or(LaunchOptions::kDefaultHeight);
    const int width = std::max(w, h), height = std::min(w, h);
    constexpr const char* kSides[] = {"left", "top", "right", "bottom"};
    for (std::size_t i = 0; i < 4; ++i) {
        const int side = i % 2 == 0 ? width : height;
        if (m[i] * 3 > side)
            throw CommandLineError("--safe-area: the " + std::string(kSides[i]) + " margin " +
                                   std::to_string(m[i]) + " takes more than a third of the screen's " +
                                   std::to_string(side) + " pixels");
    }
}

// A locale code as the string tables are named: letters, digits and '-', at most 16. Whether the
// game has it is the game's to say, once its content is known.
std::string ParseLocaleCode(std::string_view text) {
    const bool plain =
        !text.empty() && text.size() <= 16 && std::all_of(text.begin(), text.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
        });
    if (!plain)
        throw CommandLineError("--lang: expected a language code such as en or zh-Hans, got \"" +
                               std::string(text) + "\"");
    return std::string(text);
}

}  // namespace

std::int64_t LaunchOptions::EffectiveScreenshotFrame() const {
    if (ScreenshotFrame) return *ScreenshotFrame;
    return Frames > 0 ? Frames - 1 : 60;
}

namespace {

// "auto" (0) or a percentage the renderer offers: 50 to 100 in steps of 10.
int ParseRenderScale(std::string_view text) {
    if (text == "auto") return 0;
    const int percent = ParseNumber<int>("--render-scale", text, 50, 100);
    if (percent % 10 != 0)
        throw CommandLineError("--render-scale: expected auto or 50, 60, 70, 80, 90 or 100, got " +
                               std::string(text));
    return percent;
}

}  // namespace

LaunchOptions ParseCommandLine(std::span<const std::string_view> args) {
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            if (std::size_t eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
            }
        }
        auto flag = [&]() {
            if (inlineValue) throw CommandLineError(std::string(name) + ": takes no value");
        };
        auto value = [&]() -> std::string_view {
            if (inlineValue) {
                if (inlineValue->empty()) throw CommandLineError(std::string(name) + ": missing value");
                return *inlineValue;
            }
            if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
                throw CommandLineError(std::string(name) + ": missing value");
            return args[++i];
        };
        // An empty path would quietly fall back to the default (the player's own data folder).
        auto path = [&]() {
            const std::string_view text = value();
            if (text.empty()) throw CommandLineError(std::string(name) + ": expected a path, got \"\"");
            return std::filesystem::path(std::string(text));
        };

        if (name == "--fullscreen") {
            flag();
            options.FullScreen = true;
        } else if (name == "--windowed") {
            flag();
            options.FullScreen = false;
        } else if (name == "--headless") {
            flag();
            options.Headless = true;
        } else if (name == "--version") {
            flag();
            options.ShowVersion = true;
        } else if (name == "--state-hash") {
            flag();
            options.StateHash = true;
        } else if (name == "--show-fps") {
            flag();
            options.ShowFps = true;
        } else if (name == "--platform") {
            flag();
            options.Platform = true;
        } else if (name == "--autoplay") {
            flag();
            options.Autoplay = true;
        } else if (name == "--help" || name == "-h") {
            flag();
            options.ShowHelp = true;
        } else if (name == "--screensize")
            ParseSize(value(), options);
        else if (name == "--frames")
            options.Frames = ParseNumber<std::int64_t>(name, value(), 1, kMaxFrames);
        else if (name == "--level")
            options.Level = ParseNumber<int>(name, value(), 1, kMaxLevels);
        else if (name == "--levels")
            options.Levels = ParseNumber<int>(name, value(), 1, kMaxLevels);
        else if (name == "--autoplay-style") {
            options.AutoplayStyle = std::string(value());
            if (options.AutoplayStyle != "stand" && options.AutoplayStyle != "kite" &&
                options.AutoplayStyle != "fight")
                throw CommandLineError("--autoplay-style: expected stand, kite or fight, got \"" +
                                       options.AutoplayStyle + "\"");
        } else if (name == "--seed")
            options.Seed = ParseNumber<std::uint64_t>(name, value(), 0);
        else if (name == "--data-dir")
            options.DataDir = path();
        else if (name == "--assets")
            options.AssetsDir = path();
        else if (name == "--log")
            options.LogFile = path();
        else if (name == "--screenshot")
            options.ScreenshotFile = path();
        else if (name == "--input-script")
            options.InputScript = path();
        else if (name == "--screenshot-frame")
            options.ScreenshotFrame = ParseNumber<std::int64_t>(name, value(), 0, kMaxFrames - 1);
        else if (name == "--safe-area")
            options.SafeArea = ParseSafeArea(value());
        else if (name == "--lang")
            options.Language = ParseLocaleCode(value());
        else if (name == "--render-scale")
            options.RenderScale = ParseRenderScale(value());
        else
            throw CommandLineError("unknown option \"" + std::string(arg) + "\"");
    }
    if (options.ScreenshotFrame && options.ScreenshotFile.empty())
        throw CommandLineError("--screenshot-frame: needs --screenshot FILE");
    if (options.ScreenshotFrame && options.Frames > 0 && *options.ScreenshotFrame >= options.Frames)
        throw CommandLineError("--screenshot-frame: frame " + std::to_string(*options.ScreenshotFrame) +
                               " is past the last frame of --frames " + std::to_string(options.Frames));
    CheckSafeArea(options);
    if (options.Levels && !options.Autoplay) throw CommandLineError("--levels: needs --autoplay");
    if (!options.AutoplayStyle.empty() && !options.Autoplay)
        throw CommandLineError("--autoplay-style: needs --autoplay");
    // The built-in player is the run's only input, and it starts where a player starts.
    if (options.Autoplay && !options.InputScript.empty())
        throw CommandLineError("--autoplay: not with --input-script");
    if (options.Autoplay && options.Level) throw CommandLineError("--autoplay: not with --level");
    return options;
}

LaunchOptions ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(std::span<const std::string_view>(args));
}

std::string CommandLineUsage(std::string_view program) {
    std::string p(program);
    return "Usage: " + p +
           " [options]\n"
           "  --fullscreen             full-screen window\n"
           "  --windowed               windowed (default)\n"
           "  --screensize WxH         window size in pixels, e.g. 1280x720 (landscape: a portrait size is "
           "turned)\n"
           "  --headless               no window, fixed 1/60 s frames\n"
           "  --frames N               quit after N frames (at most 1000000000)\n"
           "  --seed S                 random seed (reproducible runs)\n"
           "  --data-dir DIR           folder for saved data (default $XDG_DATA_HOME/brindlefort)\n"
           "  --assets DIR             asset folder (default: assets beside the executable)\n"
           "  --log FILE               log file (default <data dir>/brindlefort.log)\n"
           "  --screenshot FILE        save a PNG screenshot of one frame\n"
           "  --screenshot-frame N     frame to shoot (default: last of --frames, else 60; below "
           "1000000000)\n"
           "  --input-script FILE      play the taps, drags, holds, keys and axes written in FILE\n"
           "  --state-hash             print \"state hash: <16 hex digits>\" of the final state at exit\n"
           "  --show-fps               show the frame-rate overlay\n"
           "  --level N                start the N-th configured level right after start-up\n"
           "  --platform               start with the store platform's login and video scene\n"
           "  --autoplay               let the built-in player play through the real screens\n"
           "  --levels N               with --autoplay: quit after N levels\n"
           "  --autoplay-style S       with --autoplay: stand (never touches), kite (only runs) or fight\n"
           "  --safe-area L,T,R,B      screen margins in pixels kept free of buttons (notch, corners)\n"
           "  --lang CODE              the language of the screens: en or zh-Hans (kept for later runs)\n"
           "  --render-scale S         the 3D view's resolution for this run: auto, or 50 to 100 (%) in "
           "steps of 10\n"
           "  --version                print the version and exit\n"
           "  --help                   print this help and exit\n";
}

}  // namespace Engine
