// The game's and the app's flags on the engine's command line: their values, the errors that
// make the app exit 2, the rules between them, and their lines in the one usage.

#include <gtest/gtest.h>

#include "app/GameOptions.h"

using namespace Engine;
using App::GameOptions;

namespace {

// Runs the engine's parser with the game's table, so the game's value checks and the rules between
// flags throw here, before any GameOptions exist.
LaunchOptions Parse(std::vector<std::string_view> args) {
    return ParseCommandLine(std::span<const std::string_view>(args), App::GameCommandLine());
}

// Turns the parsed flags into typed options in a second step, which is reached only by a command
// line that Parse accepted.
GameOptions Read(std::vector<std::string_view> args) { return App::ReadGameOptions(Parse(std::move(args))); }

TEST(GameOptionsTest, TheOverlaySafeAreaPlatformAndLanguage) {
    const GameOptions none = Read({});
    EXPECT_FALSE(none.ShowFps);
    EXPECT_FALSE(none.SafeArea.has_value());
    EXPECT_FALSE(none.Platform);
    EXPECT_FALSE(none.Level.has_value());
    const GameOptions set = Read({"--show-fps", "--safe-area=132,0,88,42", "--platform", "--frames", "5"});
    EXPECT_TRUE(set.ShowFps);
    EXPECT_TRUE(set.Platform);
    // The four numbers are the left, top, right and bottom margins, in that order.
    EXPECT_EQ(set.SafeArea, (std::array<int, 4>{132, 0, 88, 42}));
    EXPECT_EQ(Parse({"--show-fps", "--frames", "5"}).Frames, 5) << "the engine's flags beside the game's";
    EXPECT_EQ(none.Language, "") << "the saved choice stands";
    EXPECT_EQ(Read({"--lang=zh-Hans"}).Language, "zh-Hans");
    EXPECT_EQ(Read({"--level", "3"}).Level, 3);
    EXPECT_EQ(Read({"--level", "3", "--level=4"}).Level, 4) << "the last one wins";
}

TEST(GameOptionsTest, TheBuiltInPlayerAndItsLevelBudget) {
    const GameOptions none = Read({});
    EXPECT_FALSE(none.Autoplay);
    EXPECT_FALSE(none.Levels.has_value());
    EXPECT_TRUE(Read({"--autoplay"}).Autoplay);
    // An empty Levels means no limit, which differs from a budget of 0: that one is refused as an
    // error.
    EXPECT_FALSE(Read({"--autoplay"}).Levels.has_value()) << "no budget: plays on";
    // --levels is read before the --autoplay it depends on, so the rule between them can only be
    // judged once all arguments are read.
    const GameOptions set = Read({"--levels=10", "--autoplay"});  // in either order
    EXPECT_TRUE(set.Autoplay);
    EXPECT_EQ(set.Levels, 10);
}

// How the built-in player plays: one of three words, only with --autoplay.
TEST(GameOptionsTest, TheBuiltInPlayersStyle) {
    EXPECT_EQ(Read({"--autoplay"}).AutoplayStyle, "") << "the game's default";
    for (const char* style : {"stand", "kite", "fight"}) {
        EXPECT_EQ(Read({"--autoplay", "--autoplay-style", style}).AutoplayStyle, style);
        // The arguments are only views, and the joined string is a temporary. It lives until the
        // end of the full expression, which covers the whole parse; a view of it kept in a
        // variable for a later statement would dangle.
        EXPECT_EQ(Read({"--autoplay-style=" + std::string(style), "--autoplay"}).AutoplayStyle, style);
    }
}

TEST(GameOptionsTest, TheLargestAcceptedValues) {
    // These are the last margins that pass; 427 on the left or 241 at the bottom is refused below.
    // The values fit a limit of one third of the side, rounded down: 1280 / 3 gives 426 and 720 /
    // 3 gives 240. Left and right are each held to the limit on their own.
    EXPECT_EQ(Read({"--safe-area", "426,240,426,240"}).SafeArea, (std::array<int, 4>{426, 240, 426, 240}));
    // A portrait size is turned to landscape: its long side is the width the margins share.
    EXPECT_NO_THROW(Parse({"--screensize", "720x1280", "--safe-area", "426,0,0,0"}));
    EXPECT_EQ(Read({"--autoplay", "--levels", "1000000"}).Levels, 1000000);
}

TEST(GameOptionsTest, BadFlagsAreErrorsNamingTheFlag) {
    struct Case {
        std::vector<std::string_view> args;
        const char* mentions;
    };
    // Rows that test one rule also carry whatever the other rules ask for: the bad --levels and
    // --autoplay-style values come with --autoplay, so that its absence is not the reason for the
    // refusal. In "10,-2,30,40" the -2 is a number below the minimum, while x is no number at all,
    // hence two messages. A height of 600 allows a top margin of 200, so 201 is refused. Style
    // words are matched with their case, and a language code may hold a hyphen, as in zh-Hans, but
    // no dots, slashes or spaces.
    const Case cases[] = {
        {{"--show-fps=1"}, "--show-fps: takes no value"},
        {{"--platform=1"}, "--platform: takes no value"},
        {{"--level"}, "--level: missing value"},
        {{"--level", "0"}, "--level: must be at least 1, got 0"},
        {{"--level", "two"}, "--level: expected a whole number, got \"two\""},
        {{"--safe-area", "10,20,30"}, "LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-area", "10,20,30,40,50"}, "LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-area", "10,-2,30,40"}, "--safe-area: must be at least 0"},
        {{"--safe-area", "10,x,30,40"}, "--safe-area: expected a whole number"},
        {{"--autoplay=1"}, "--autoplay: takes no value"},
        {{"--levels", "3"}, "--levels: needs --autoplay"},
        {{"--autoplay", "--levels", "0"}, "--levels"},
        {{"--autoplay", "--levels"}, "--levels: missing value"},
        {{"--autoplay", "--input-script", "run.txt"}, "--autoplay: not with --input-script"},
        {{"--autoplay", "--level", "2"}, "--autoplay: not with --level"},
        {{"--platform", "--level", "2"}, "--level: not with --platform"},
        {{"--platform", "--autoplay"}, "--autoplay: not with --platform"},
        {{"--autoplay", "--levels", "2147483647"}, "--levels: must be at most"},
        {{"--autoplay", "--autoplay-style", "run"},
         "--autoplay-style: expected stand, kite or fight, got \"run\""},
        {{"--autoplay", "--autoplay-style", "Stand"}, "got \"Stand\""},
        {{"--autoplay", "--autoplay-style"}, "--autoplay-style: missing value"},
        {{"--autoplay-style", "kite"}, "--autoplay-style: needs --autoplay"},
        // Margins that leave no room for the buttons.
        {{"--safe-area", "100000,100000,100000,100000"}, "--safe-area"},
        {{"--safe-area", "427,0,0,0"}, "left margin 427"},
        {{"--safe-area", "0,0,0,241"}, "bottom margin 241"},
        {{"--screensize", "800x600", "--safe-area", "0,201,0,0"}, "top margin 201"},
        {{"--lang"}, "--lang: missing value"},
        {{"--lang", ""}, "--lang: expected a language code"},
        {{"--lang", "../en"}, "--lang: expected a language code"},
        {{"--lang", "zh Hans"}, "--lang: expected a language code"},
    };
    for (const Case& c : cases) {
        try {
            // Parsing alone must refuse every row, so ReadGameOptions is not called and may rely
            // on flags that were already checked.
            Parse(c.args);
            ADD_FAILURE() << "accepted: " << c.args.front() << " " << c.args.back();
        } catch (const CommandLineError& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos)
                << error.what() << " should mention " << c.mentions;
        }
    }
}

// The one usage lists every flag, the engine's and the game's, in this order.
TEST(GameOptionsTest, TheUsageListsEveryFlagInOneList) {
    const std::string usage = CommandLineUsage("brindlefort", App::GameCommandLine());
    std::size_t at = 0;
    for (const char* option : {"--fullscreen",
                               "--windowed",
                               "--screensize",
                               "--headless",
                               "--frames",
                               "--seed",
                               "--data-dir",
                               "--assets",
                               "--log",
                               "--screenshot",
                               "--screenshot-frame",
                               "--input-script",
                               "--state-hash",
                               "--show-fps",
                               "--level",
                               "--platform",
                               "--autoplay",
                               "--levels",
                               "--autoplay-style",
                               "--safe-area",
                               "--lang",
                               "--version",
                               "--help"}) {
        // The newline and two spaces tie the match to the start of a line, and the space after the
        // name keeps --level from matching --levels. Starting at the previous match is what checks
        // the order.
        const std::size_t found = usage.find("\n  " + std::string(option) + " ", at);
        // This has to stop the test: after a miss, npos + 1 would wrap to 0 and the next search
        // would start again from the top, losing the order.
        ASSERT_NE(found, std::string::npos) << option << " missing or out of order in\n" << usage;
        // One past the matched newline, so the same line cannot be found twice.
        at = found + 1;
    }
}

}  // namespace
