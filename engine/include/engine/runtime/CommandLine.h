#pragma once
// The game's command line, shared by the executable and the examples:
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
//   --show-fps                       show the frame-rate overlay (a game option)
//   --level N                        start the N-th level right after start-up (a game option;
//                                    the game refuses a level it does not have, exit code 2)
//   --platform                       start with the store platform's own scenes (an app option)
//   --autoplay                       the built-in player drives the run through its own screens
//                                    with scripted touches (a game option)
//   --levels N                       with --autoplay: end after N levels (a game option)
//   --autoplay-style stand|kite|fight  with --autoplay: how the built-in player plays a level
//                                    (default fight; a game option)
//   --safe-area L,T,R,B              screen margins in pixels the UI keeps clear (a game option); none
//                                    may take more than a third of the screen on its side
//   --lang CODE                      the UI's language (en, zh-Hans), kept as if chosen in the
//                                    settings (a game option; the game refuses one it lacks)
//   --render-scale auto|50..100      the 3D view's render scale for this run only, automatic or a
//                                    percentage in steps of 10 (the player's setting is kept)
//   --version, --help
//
// Values follow their option as the next argument or after '=' (--frames=600); a path is never
// empty (--data-dir "" would otherwise mean the player's own data folder). Anything else is
// an error: ParseCommandLine throws CommandLineError, and the app prints the message and the
// usage and exits with code 2.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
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
    bool ShowFps = false;
    std::optional<int> Level;                    // from --level, 1-based
    bool Platform = false;                       // from --platform
    std::optional<std::array<int, 4>> SafeArea;  // left, top, right, bottom, pixels
    bool Autoplay = false;
    std::optional<int> Levels;  // from --levels, with --autoplay only
    std::string Language;       // from --lang: a locale code; empty keeps the saved choice
    std::string AutoplayStyle;  // from --autoplay-style (stand, kite or fight), with --autoplay only
    // From --render-scale: 0 for automatic, else 50, 60, ... 100; none keeps the player's setting.
    std::optional<int> RenderScale;
    bool ShowVersion = false;
    bool ShowHelp = false;

    // The frame (0-based) the screenshot is taken at, when one is asked for.
    std::int64_t EffectiveScreenshotFrame() const;
};

// Parses the arguments after the program name. Throws CommandLineError naming the option.
LaunchOptions ParseCommandLine(std::span<const std::string_view> args);
// The same from main's argc/argv (argv[0] skipped).
LaunchOptions ParseCommandLine(int argc, const char* const* argv);

// The usage text, one option per line.
std::string CommandLineUsage(std::string_view program);

}  // namespace Engine
