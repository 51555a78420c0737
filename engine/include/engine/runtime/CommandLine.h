#pragma once
// The command line of the executable and the examples. The engine reads its own flags:
//
//   --fullscreen | --windowed        window mode (default windowed)
//   --screensize WxH                 window (or headless screen) size in pixels, e.g. 1920x1080
//   --headless                       no window; fixed 1/60 s frames; silent audio
//   --frames N                       end after N frames (1 to 1,000,000,000)
//   --seed S                         seed of the random generator (unsigned 64-bit)
//   --data-dir DIR                   saved data and the default log file
//   --assets DIR                     asset root
//   --log FILE                       log file (default <data dir>/brindlefort.log)
//   --screenshot FILE                write a screenshot (PNG) of one frame
//   --screenshot-frame N             the frame to shoot (default: the last frame of --frames, else 60;
//                                    at most 999,999,999)
//   --input-script FILE              play the touches, keys and axes of FILE (InputScript.h) instead
//                                    of the devices, from the first frame on
//   --state-hash                     print "state hash: <16 hex digits>" at exit (StateHash.h)
//   --render-scale auto|50..100      the 3D view's render scale for this run only, automatic or a
//                                    percentage in steps of 10 (the player's setting is kept)
//   --version, --help
//
// A layer above the engine (the game, the app) declares its own flags in a CommandLineTable:
// the engine reads them in the same forms, lists them in the same usage between its own and
// --version/--help, keeps each one's text in LaunchOptions::Given, and calls the table's checks,
// so that every flag is refused in one voice. The layer reads its values back from Given.
//
//   Engine::CommandLineTable table;
//   table.Flags.push_back({"--difficulty", "N", "how hard the run is, 1 to 5", [](std::string_view text) {
//       Engine::CommandLineNumber("--difficulty", text, 1, 5);
//   }});
//   const Engine::LaunchOptions options = Engine::ParseCommandLine(args, table);
//   if (std::optional<std::string_view> difficulty = options.Value("--difficulty")) ...
//
// Values follow their option as the next argument or after '=' (--frames=600); a path is never
// empty (--data-dir "" would otherwise mean the player's own data folder). Anything else is
// an error: ParseCommandLine throws CommandLineError, and the app prints the message and the
// usage and exits with code 2.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LaunchOptions {
    // The screen size without --screensize, in pixels.
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    std::optional<bool> FullScreen;  // set by --fullscreen / --windowed (the last one wins)
    std::optional<int> Width;        // from --screensize
    std::optional<int> Height;
    bool Headless = false;
    std::int64_t Frames = 0;  // 0: no budget
    std::optional<std::uint64_t> Seed;
    std::filesystem::path DataDir;
    std::filesystem::path AssetsDir;
    std::filesystem::path LogFile;
    std::filesystem::path ScreenshotFile;
    std::optional<std::int64_t> ScreenshotFrame;
    std::filesystem::path InputScript;
    bool StateHash = false;
    // From --render-scale: 0 for automatic, else 50, 60, ... 100; none keeps the player's setting.
    std::optional<int> RenderScale;
    bool ShowVersion = false;
    bool ShowHelp = false;
    // The table's flags in the order given, each with its text ("" for a switch): {"--difficulty", "3"}.
    std::vector<std::pair<std::string, std::string>> Given;

    // The frame (0-based) the screenshot is taken at, when one is asked for.
    std::int64_t EffectiveScreenshotFrame() const;
    // The text of a table flag where it was last given ("" for a switch); nothing when it was not.
    std::optional<std::string_view> Value(std::string_view flag) const;
    bool Has(std::string_view flag) const { return Value(flag).has_value(); }
};

// One flag of a layer above the engine.
struct CommandLineFlag {
    std::string Name;      // with its dashes: "--difficulty"
    std::string Argument;  // the value's name in the usage ("N"); empty: a switch, which takes none
    std::string Help;      // the usage line's text
    // Refuses a value the layer cannot use by throwing CommandLineError naming the flag (a
    // switch is called with ""). May be empty: every value is taken.
    std::function<void(std::string_view text)> Check;
};

struct CommandLineTable {
    std::vector<CommandLineFlag> Flags;  // in the order the usage lists them
    // Runs once every argument is read and the engine's own rules held: the rules between
    // flags (one needing another, two that exclude each other, a margin against --screensize).
    std::function<void(const LaunchOptions&)> Check;
};

// Parses the arguments after the program name, the engine's flags and the table's. Throws
// CommandLineError naming the option; std::logic_error when the table declares a flag twice or
// one of the engine's.
LaunchOptions ParseCommandLine(std::span<const std::string_view> args, const CommandLineTable& table = {});
// The same from main's argc/argv (argv[0] skipped).
LaunchOptions ParseCommandLine(int argc, const char* const* argv, const CommandLineTable& table = {});

// The usage text, one option per line: the engine's flags, the table's, then --version and --help.
std::string CommandLineUsage(std::string_view program, const CommandLineTable& table = {});

// A whole number between min and max, as the engine reads its own; throws CommandLineError
// "<flag>: expected a whole number, got ...", "must be at least ..." or "must be at most ...".
std::int64_t CommandLineNumber(std::string_view flag, std::string_view text, std::int64_t min,
                               std::int64_t max);

}  // namespace Engine
