// The command line parser: the engine's flags and the table of the layer above, read alike.

#include "engine/runtime/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace Engine {

namespace {

// Frames stop well short of their type's end, so that a frame number plus one never overflows:
// a billion frames is 193 days at 60 a second.
constexpr std::int64_t kMaxFrames = 1'000'000'000;

// Reads the whole text as one decimal number within [min, max], and names the option in each
// error. from_chars takes no leading blanks and no plus sign, and a minus only for signed types,
// so "-1" for an unsigned option is reported as not a whole number.
template <typename T>
T ParseNumber(std::string_view option, std::string_view text, T min, T max = std::numeric_limits<T>::max()) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters as in "60fps". A number too large for T also lands
    // here, because from_chars reports it as an error.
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

// Splits at the first x of either case: "1920x1080" gives "1920" and "1080". A missing side, as in
// "x720", or a second x, as in "12x34x5", then fails in ParseNumber.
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
    // Stored only once both sides have passed, so a bad size leaves the options unchanged.
    options.Width = width;
    options.Height = height;
}

// An empty path would quietly fall back to the default (the player's own data folder).
std::filesystem::path ParsePath(std::string_view option, std::string_view text) {
    if (text.empty()) throw CommandLineError(std::string(option) + ": expected a path, got \"\"");
    return std::filesystem::path(std::string(text));
}

// "auto" (0) or a percentage the renderer offers: 50 to 100 in steps of 10.
int ParseRenderScale(std::string_view text) {
    if (text == "auto") return 0;
    const int percent = ParseNumber<int>("--render-scale", text, 50, 100);
    if (percent % 10 != 0)
        throw CommandLineError("--render-scale: expected auto or 50, 60, 70, 80, 90 or 100, got " +
                               std::string(text));
    return percent;
}

// One of the engine's own flags: as a layer's, but read straight into the options.
struct EngineFlag {
    std::string_view Name;
    std::string_view Argument;  // empty: a switch
    std::string_view Help;
    // A plain function pointer, which lets the tables be constexpr; the lambdas in them must
    // therefore capture nothing. A switch is called with an empty text.
    void (*Read)(LaunchOptions& options, std::string_view text);
};

// The usage lists them in this order, the table's flags after them, then kClosingFlags.
constexpr EngineFlag kEngineFlags[] = {
    {"--fullscreen", "", "full-screen window",
     [](LaunchOptions& o, std::string_view) { o.FullScreen = true; }},
    {"--windowed", "", "windowed (default)",
     [](LaunchOptions& o, std::string_view) { o.FullScreen = false; }},
    {"--screensize", "WxH", "window size in pixels, e.g. 1280x720 (landscape: a portrait size is turned)",
     [](LaunchOptions& o, std::string_view text) { ParseSize(text, o); }},
    {"--headless", "", "no window, fixed 1/60 s frames",
     [](LaunchOptions& o, std::string_view) { o.Headless = true; }},
    {"--frames", "N", "quit after N frames (at most 1000000000)",
     [](LaunchOptions& o, std::string_view text) {
         o.Frames = ParseNumber<std::int64_t>("--frames", text, 1, kMaxFrames);
     }},
    {"--seed", "S", "random seed (reproducible runs)",
     [](LaunchOptions& o, std::string_view text) { o.Seed = ParseNumber<std::uint64_t>("--seed", text, 0); }},
    {"--data-dir", "DIR", "folder for saved data (default $XDG_DATA_HOME/brindlefort)",
     [](LaunchOptions& o, std::string_view text) { o.DataDir = ParsePath("--data-dir", text); }},
    {"--assets", "DIR", "asset folder (default: assets beside the executable)",
     [](LaunchOptions& o, std::string_view text) { o.AssetsDir = ParsePath("--assets", text); }},
    {"--log", "FILE", "log file (default <data dir>/brindlefort.log)",
     [](LaunchOptions& o, std::string_view text) { o.LogFile = ParsePath("--log", text); }},
    {"--screenshot", "FILE", "save a PNG screenshot of one frame",
     [](LaunchOptions& o, std::string_view text) { o.ScreenshotFile = ParsePath("--screenshot", text); }},
    {"--screenshot-frame", "N", "frame to shoot (default: last of --frames, else 60; below 1000000000)",
     [](LaunchOptions& o, std::string_view text) {
         o.ScreenshotFrame = ParseNumber<std::int64_t>("--screenshot-frame", text, 0, kMaxFrames - 1);
     }},
    {"--input-script", "FILE", "play the taps, drags, holds, keys and axes written in FILE",
     [](LaunchOptions& o, std::string_view text) { o.InputScript = ParsePath("--input-script", text); }},
    {"--state-hash", "", "print \"state hash: <16 hex digits>\" of the final state at exit",
     [](LaunchOptions& o, std::string_view) { o.StateHash = true; }},
    {"--render-scale", "S", "the 3D view's resolution for this run: auto, or 50 to 100 (%) in steps of 10",
     [](LaunchOptions& o, std::string_view text) { o.RenderScale = ParseRenderScale(text); }},
};

// Kept apart only so that the usage can print them last. FindEngineFlag searches both tables, so a
// flag works the same from either.
constexpr EngineFlag kClosingFlags[] = {
    {"--version", "", "print the version and exit",
     [](LaunchOptions& o, std::string_view) { o.ShowVersion = true; }},
    {"--help", "", "print this help and exit", [](LaunchOptions& o, std::string_view) { o.ShowHelp = true; }},
};

// Returns a pointer into the static tables, or null for a name that is not the engine's.
const EngineFlag* FindEngineFlag(std::string_view name) {
    // The short form is an alias here and has no table entry, so the usage does not list it.
    if (name == "-h") name = "--help";
    for (const EngineFlag& flag : kEngineFlags)
        if (flag.Name == name) return &flag;
    for (const EngineFlag& flag : kClosingFlags)
        if (flag.Name == name) return &flag;
    return nullptr;
}

// The result points into the caller's table and stays valid only as long as its Flags are left
// alone.
const CommandLineFlag* FindTableFlag(const CommandLineTable& table, std::string_view name) {
    for (const CommandLineFlag& flag : table.Flags)
        if (flag.Name == name) return &flag;
    return nullptr;
}

// A table that shadows an engine flag, or names one twice, is the program's mistake.
void CheckTable(const CommandLineTable& table) {
    for (std::size_t i = 0; i < table.Flags.size(); ++i) {
        const std::string& name = table.Flags[i].Name;
        // The leading dashes matter beyond style: the parser splits "name=value" only for
        // arguments that begin with them.
        if (!name.starts_with("--") || FindEngineFlag(name))
            throw std::logic_error("CommandLineTable: " + name + " is not a flag of its own");
        // Looks only at the earlier entries, so each pair is compared once and no flag meets
        // itself.
        for (std::size_t j = 0; j < i; ++j)
            if (table.Flags[j].Name == name)
                throw std::logic_error("CommandLineTable: " + name + " is declared twice");
    }
}

// The engine's rules between its own flags.
void CheckEngineRules(const LaunchOptions& options) {
    // These rules need the complete options, since the flags may come in any order:
    // --screenshot-frame may stand before --screenshot.
    if (options.ScreenshotFrame && options.ScreenshotFile.empty())
        throw CommandLineError("--screenshot-frame: needs --screenshot FILE");
    // Frames count from 0, so --frames 100 accepts frame 99 as the last and rejects 100. Without a
    // frame limit there is nothing to compare against.
    if (options.ScreenshotFrame && options.Frames > 0 && *options.ScreenshotFrame >= options.Frames)
        throw CommandLineError("--screenshot-frame: frame " + std::to_string(*options.ScreenshotFrame) +
                               " is past the last frame of --frames " + std::to_string(options.Frames));
}

void AddUsageLine(std::string& usage, std::string_view name, std::string_view argument,
                  std::string_view help) {
    constexpr std::size_t kHelpColumn = 27;
    std::string line = "  " + std::string(name);
    if (!argument.empty()) line += " " + std::string(argument);
    // Pads to the help column, or by a single space when the flag is too long for it. "  --seed S"
    // has 10 characters and grows to 27; a line of 30 would grow to 31 and push its help text to
    // the right.
    line.resize(std::max(kHelpColumn, line.size() + 1), ' ');
    usage += line + std::string(help) + "\n";
}

}  // namespace

// An explicit frame wins. Otherwise it is the last frame of a limited run, so --frames 300 gives
// 299, or 60 when the run has no limit.
std::int64_t LaunchOptions::EffectiveScreenshotFrame() const {
    if (ScreenshotFrame) return *ScreenshotFrame;
    return Frames > 0 ? Frames - 1 : 60;
}

// Finds a flag of the layer's table by its full name, dashes included. A switch that was given
// yields an empty text, while nullopt means it was absent. The view points into Given, so it must
// not outlive these options.
std::optional<std::string_view> LaunchOptions::Value(std::string_view flag) const {
    // Searched from the back, so that the last of several repeats wins, as it does for the
    // engine's own flags.
    for (auto given = Given.rbegin(); given != Given.rend(); ++given)
        if (given->first == flag) return std::string_view(given->second);
    return std::nullopt;
}

// Lets the layer above check its numbers with the same rules and the same wording as the engine's
// flags.
std::int64_t CommandLineNumber(std::string_view flag, std::string_view text, std::int64_t min,
                               std::int64_t max) {
    return ParseNumber<std::int64_t>(flag, text, min, max);
}

// Handles each argument in turn: split off an inline value, find the flag, settle its value, then
// read or record it. User mistakes throw CommandLineError, and the first one ends the parse, so a
// caller never receives half-read options.
LaunchOptions ParseCommandLine(std::span<const std::string_view> args, const CommandLineTable& table) {
    CheckTable(table);
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            // Only the first equals sign splits: "--data-dir=a=b" gives the name "--data-dir" and
            // the value "a=b".
            if (std::size_t eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
            }
        }
        const EngineFlag* own = FindEngineFlag(name);
        // CheckTable has ruled out names that exist on both sides, so looking at the engine's
        // flags first hides none of the layer's.
        const CommandLineFlag* layer = own ? nullptr : FindTableFlag(table, name);
        if (!own && !layer) throw CommandLineError("unknown option \"" + std::string(arg) + "\"");
        const bool isSwitch = own ? own->Argument.empty() : layer->Argument.empty();

        std::string_view text;
        if (isSwitch) {
            if (inlineValue) throw CommandLineError(std::string(name) + ": takes no value");
        } else if (inlineValue) {
            if (inlineValue->empty()) throw CommandLineError(std::string(name) + ": missing value");
            text = *inlineValue;
        } else {
            // A following argument with two dashes is taken for the next flag, so "--seed
            // --headless" reports a missing value and does not swallow the switch. A value that
            // really begins that way can be given inline, as in "--log=--odd".
            if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
                throw CommandLineError(std::string(name) + ": missing value");
            // Moves the loop past the value, which would otherwise be parsed as an option of its
            // own.
            text = args[++i];
        }

        if (own) {
            // Readers assign, so a repeated flag overwrites: "--fullscreen --windowed" ends up
            // windowed.
            own->Read(options, text);
        } else {
            // Runs before the value is recorded, so a check that throws keeps it out of Given.
            if (layer->Check) layer->Check(text);
            // Stored as text of its own, because the arguments are only views. Repeats are all
            // kept, in the order given.
            options.Given.emplace_back(layer->Name, std::string(text));
        }
    }
    CheckEngineRules(options);
    // Runs last, when the engine's rules hold and Given is complete, so the layer can check its
    // flags against each other and against the engine's.
    if (table.Check) table.Check(options);
    return options;
}

LaunchOptions ParseCommandLine(int argc, const char* const* argv, const CommandLineTable& table) {
    std::vector<std::string_view> args;
    // Starts at 1 to skip the program name. The views point into argv and are needed only during
    // the parse.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(std::span<const std::string_view>(args), table);
}

// Built from the same tables the parser searches, so a flag added there shows up here without
// further work.
std::string CommandLineUsage(std::string_view program, const CommandLineTable& table) {
    std::string usage = "Usage: " + std::string(program) + " [options]\n";
    for (const EngineFlag& flag : kEngineFlags) AddUsageLine(usage, flag.Name, flag.Argument, flag.Help);
    for (const CommandLineFlag& flag : table.Flags) AddUsageLine(usage, flag.Name, flag.Argument, flag.Help);
    for (const EngineFlag& flag : kClosingFlags) AddUsageLine(usage, flag.Name, flag.Argument, flag.Help);
    return usage;
}

}  // namespace Engine
