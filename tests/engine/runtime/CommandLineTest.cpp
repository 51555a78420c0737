// The command line: every option, both value forms, and the errors that make the app exit 2.

#include <gtest/gtest.h>

#include "engine/runtime/CommandLine.h"

using namespace Engine;

namespace {

// Parses with the engine's flags alone, without a layer's table. The arguments are views, so their
// text has to outlive the call, as the string literals in these tests do. A CommandLineError
// passes straight through to the caller.
LaunchOptions Parse(std::vector<std::string_view> args) {
    return ParseCommandLine(std::span<const std::string_view>(args));
}

TEST(CommandLineTest, EveryOptionIsRead) {
    // Each value is an argument of its own here, so "a s" keeps its space. The screenshot frame is
    // valid only because --screenshot is also given and 10 lies inside the budget of 600 frames.
    LaunchOptions o =
        Parse({"--fullscreen",   "--screensize", "1920x1080",    "--headless", "--frames",           "600",
               "--seed",         "42",           "--data-dir",   "/tmp/d",     "--assets",           "a s",
               "--log",          "x.log",        "--screenshot", "shot.png",   "--screenshot-frame", "10",
               "--input-script", "run.txt",      "--state-hash"});
    EXPECT_EQ(o.FullScreen, true);
    EXPECT_EQ(o.Width, 1920);
    EXPECT_EQ(o.Height, 1080);
    EXPECT_TRUE(o.Headless);
    EXPECT_EQ(o.Frames, 600);
    EXPECT_EQ(o.Seed, 42u);
    EXPECT_EQ(o.DataDir, "/tmp/d");
    EXPECT_EQ(o.AssetsDir, "a s");
    EXPECT_EQ(o.LogFile, "x.log");
    EXPECT_EQ(o.ScreenshotFile, "shot.png");
    EXPECT_EQ(o.EffectiveScreenshotFrame(), 10);
    EXPECT_EQ(o.InputScript, "run.txt");
    EXPECT_TRUE(o.StateHash);
    EXPECT_FALSE(o.ShowHelp);
}

TEST(CommandLineTest, DefaultsAndTheEqualsForm) {
    // The optional fields stay empty when their flag is absent, which keeps "not given" apart from
    // an explicit false or a seed of 0. Frames has no such state: 0 means that no budget was
    // given, and an explicit --frames 0 is refused.
    LaunchOptions none = Parse({});
    EXPECT_FALSE(none.FullScreen.has_value());
    EXPECT_FALSE(none.Headless);
    EXPECT_EQ(none.Frames, 0);
    EXPECT_FALSE(none.Seed.has_value());

    // The seed is 2^64 - 1, so it passes only if it is read as an unsigned 64-bit number. The size
    // is written with a capital X, which is accepted like the small one.
    LaunchOptions o = Parse({"--frames=5", "--screensize=800X600", "--fullscreen", "--windowed",
                             "--screenshot=s.png", "--seed", "18446744073709551615", "--version", "-h"});
    EXPECT_EQ(o.Frames, 5);
    EXPECT_EQ(o.Width, 800);
    EXPECT_EQ(o.Height, 600);
    EXPECT_EQ(o.FullScreen, false);              // the last one wins
    // Frames count from 0, so a budget of 5 runs frames 0 to 4.
    EXPECT_EQ(o.EffectiveScreenshotFrame(), 4);  // the last frame of the budget
    EXPECT_EQ(o.Seed, 18446744073709551615u);
    EXPECT_TRUE(o.ShowVersion);
    EXPECT_TRUE(o.ShowHelp);
    // With neither a frame nor a budget given, the screenshot falls back to frame 60.
    EXPECT_EQ(Parse({"--screenshot", "s.png"}).EffectiveScreenshotFrame(), 60);
}

TEST(CommandLineTest, BadArgumentsAreErrorsNamingTheOption) {
    struct Case {
        std::vector<std::string_view> args;
        const char* mentions;
    };
    // Each row's text must appear somewhere in the error message, so some rows pin only the flag's
    // name and others the wording. A flag standing where a value should be is not taken as the
    // value: "--frames --headless" is a missing value. "0x100" is a width of 0 by a height of 100.
    // With 10 frames the last is 9, so screenshot frame 10 is refused. An empty argument after
    // --data-dir counts as a value that is no path, while "--data-dir=" counts as no value. A
    // render scale of 75 is inside 50 to 100 but not one of the offered steps.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--level", "2"}, "unknown option \"--level\""},  // the game's, not the engine's
        {{"game.map"}, "game.map"},
        {{"--frames"}, "--frames"},
        {{"--frames", "--headless"}, "--frames: missing value"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "12abc"}, "12abc"},
        {{"--frames="}, "--frames: missing value"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--screensize", "1920"}, "WIDTHxHEIGHT"},
        {{"--screensize", "0x100"}, "--screensize"},
        {{"--screensize", "100x"}, "--screensize"},
        {{"--screensize", "99999x100"}, "larger"},
        {{"--headless=yes"}, "takes no value"},
        {{"--screenshot-frame", "3"}, "needs --screenshot"},
        {{"--screenshot", "s.png", "--frames", "10", "--screenshot-frame", "10"}, "past the last frame"},
        {{"--data-dir"}, "--data-dir"},
        {{"--input-script"}, "--input-script: missing value"},
        {{"--state-hash=1"}, "--state-hash: takes no value"},
        // Frames and counts are bounded short of their type's end (a frame past it never came).
        {{"--screenshot", "s.png", "--screenshot-frame", "9223372036854775807"},
         "--screenshot-frame: must be at most"},
        {{"--frames", "9223372036854775807"}, "--frames: must be at most"},
        // An empty path is not the default folder.
        {{"--data-dir", ""}, "--data-dir: expected a path"},
        {{"--data-dir="}, "--data-dir: missing value"},
        {{"--log", ""}, "--log: expected a path"},
        {{"--render-scale"}, "--render-scale: missing value"},
        {{"--render-scale", "40"}, "--render-scale: must be at least 50"},
        {{"--render-scale", "110"}, "--render-scale: must be at most 100"},
        {{"--render-scale", "75"}, "--render-scale: expected auto or 50, 60"},
        {{"--render-scale", "Auto"}, "--render-scale"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.args);
            // This records a failure without leaving the loop, so one wrongly accepted row does
            // not hide the rows after it. Naming the first argument needs each row to hold at
            // least one.
            ADD_FAILURE() << "accepted: " << c.args.front();
        } catch (const CommandLineError& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos)
                << error.what() << " should mention " << c.mentions;
        }
    }
}

TEST(CommandLineTest, TheLargestAcceptedValues) {
    EXPECT_EQ(Parse({"--frames", "1000000000"}).Frames, 1000000000);
    // Frame 999999999 is the last one of the largest budget, 1000000000 frames counted from 0. No
    // --frames is given here, so the rule about the last frame does not come into play.
    EXPECT_EQ(Parse({"--screenshot", "s.png", "--screenshot-frame", "999999999"}).EffectiveScreenshotFrame(),
              999999999);
}

TEST(CommandLineTest, TheRenderScaleForOneRun) {
    // RenderScale has three states: empty when the flag is absent, 0 for auto, and otherwise the
    // percentage. Code that reads it must test for a value first, or auto and absent become the
    // same.
    EXPECT_FALSE(Parse({}).RenderScale.has_value()) << "the player's setting stands";
    EXPECT_EQ(Parse({"--render-scale", "auto"}).RenderScale, 0);
    EXPECT_EQ(Parse({"--render-scale=50"}).RenderScale, 50);
    EXPECT_EQ(Parse({"--render-scale", "100"}).RenderScale, 100);
}

TEST(CommandLineTest, ArgvFormSkipsTheProgramAndUsageListsEveryOption) {
    const char* argv[] = {"brindlefort", "--headless", "--frames", "3"};
    // The count of 4 includes the program's name. If that were parsed too, it would be refused as
    // a stray argument, as "game.map" is above.
    LaunchOptions o = ParseCommandLine(4, argv);
    EXPECT_TRUE(o.Headless);
    EXPECT_EQ(o.Frames, 3);
    std::string usage = CommandLineUsage("brindlefort");
    for (const char* option :
         {"--fullscreen", "--windowed", "--screensize", "--headless", "--frames", "--seed", "--data-dir",
          "--assets", "--log", "--screenshot", "--screenshot-frame", "--input-script", "--state-hash",
          "--render-scale", "--version", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// A layer's table: a switch, a checked value and a rule between them, as a game would declare.
CommandLineTable LayerTable(std::vector<std::string>* checked = nullptr) {
    CommandLineTable table;
    // An entry holds the flag, the placeholder for its value, its help text and a check of the
    // value. The empty placeholder makes --cheat a switch, so "--cheat=1" is refused, while "N"
    // makes --wave demand a value and is shown in the usage.
    table.Flags = {
        {"--cheat", "", "a switch of the layer's", {}},
        {"--wave", "N", "a number of the layer's",
         [checked](std::string_view text) {
             // The text is recorded before its range is checked, so a refused value would be
             // recorded too. The lambda keeps only the pointer: the vector must outlive every
             // parse with this table, and null records nothing.
             if (checked) checked->emplace_back(text);
             CommandLineNumber("--wave", text, 1, 9);
         }},
    };
    // This rule sees the finished options, the engine's fields as well as the layer's flags. It
    // therefore holds in either order: "--cheat --headless" is refused although --headless is read
    // second.
    table.Check = [](const LaunchOptions& o) {
        if (o.Has("--cheat") && o.Headless) throw CommandLineError("--cheat: not with --headless");
    };
    return table;
}

TEST(CommandLineTest, ATablesFlagsAreReadInTheEnginesFormsAndKeptInOrder) {
    std::vector<std::string> checked;
    const CommandLineTable table = LayerTable(&checked);
    const std::vector<std::string_view> args = {"--wave", "3", "--frames", "5", "--cheat", "--wave=7"};
    const LaunchOptions o = ParseCommandLine(std::span<const std::string_view>(args), table);
    EXPECT_EQ(o.Frames, 5) << "the engine's flags among them";
    EXPECT_EQ(checked, (std::vector<std::string>{"3", "7"})) << "each value checked as it is read";
    // A repeated flag is kept each time it is given, and a switch is stored with an empty value.
    // Value() then answers with the last entry, so --wave gives 7 although 3 is still in the list.
    EXPECT_EQ(o.Given, (std::vector<std::pair<std::string, std::string>>{
                           {"--wave", "3"}, {"--cheat", ""}, {"--wave", "7"}}));
    EXPECT_EQ(o.Value("--wave"), "7") << "the last one wins";
    EXPECT_EQ(o.Value("--cheat"), "");
    EXPECT_TRUE(o.Has("--cheat"));
    EXPECT_FALSE(Parse({}).Has("--cheat"));
    EXPECT_FALSE(o.Value("--frames").has_value()) << "the engine's own are fields, not Given";
}

TEST(CommandLineTest, ATablesFlagsAreRefusedInTheEnginesWords) {
    const CommandLineTable table = LayerTable();
    // A layer's flags go through the same steps as the engine's: the form is judged first, then
    // the value by its own check, and the rules between flags on the whole set. "--waves" shows
    // that a name must match in full, not merely begin like a known one.
    const std::pair<std::vector<std::string_view>, const char*> cases[] = {
        {{"--cheat=1"}, "--cheat: takes no value"},
        {{"--wave"}, "--wave: missing value"},
        {{"--wave="}, "--wave: missing value"},
        {{"--wave", "--cheat"}, "--wave: missing value"},
        {{"--wave", "0"}, "--wave: must be at least 1, got 0"},
        {{"--wave", "10"}, "--wave: must be at most 9, got 10"},
        {{"--wave", "two"}, "--wave: expected a whole number, got \"two\""},
        {{"--cheat", "--headless"}, "--cheat: not with --headless"},
        {{"--waves", "2"}, "unknown option \"--waves\""},
        // The engine's rules still hold beside a table.
        {{"--screenshot-frame", "3", "--cheat"}, "--screenshot-frame: needs --screenshot"},
    };
    for (const auto& [args, message] : cases) {
        try {
            ParseCommandLine(std::span<const std::string_view>(args), table);
            ADD_FAILURE() << "accepted: " << args.front();
        } catch (const CommandLineError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos)
                << error.what() << " should mention " << message;
        }
    }
}

TEST(CommandLineTest, ATableMayNotShadowTheEngineOrItself) {
    for (const char* name : {"--frames", "--help", "-h", "level", "--cheat"}) {
        CommandLineTable table = LayerTable();
        table.Flags.push_back({name, "", "again", {}});
        // A bad table is a programming error, not a user's, hence logic_error instead of
        // CommandLineError. It is thrown even with no arguments, so a clash shows on the first
        // parse and does not wait for someone to type the flag. The names cover an engine flag,
        // its short form, a name without dashes and a repeat within the table.
        EXPECT_THROW(ParseCommandLine(std::span<const std::string_view>(), table), std::logic_error) << name;
    }
}

// One list in one voice: the engine's flags, the table's in its order, then --version and --help,
// every help text in the same column.
TEST(CommandLineTest, TheUsageListsATablesFlagsBetweenTheEnginesAndTheClosingOnes) {
    const std::string usage = CommandLineUsage("game", LayerTable());
    // The two leading spaces and the one after the name match a whole flag in the list, not a
    // longer flag that begins the same way.
    const std::size_t stateHash = usage.find("  --state-hash "), cheat = usage.find("  --cheat "),
                      wave = usage.find("  --wave N "), version = usage.find("  --version ");
    ASSERT_NE(cheat, std::string::npos) << usage;
    ASSERT_NE(wave, std::string::npos) << usage;
    // A missing --state-hash would give npos, the largest value, so this comparison fails in that
    // case too.
    EXPECT_LT(stateHash, cheat);
    EXPECT_LT(cheat, wave);
    EXPECT_LT(wave, version);
    EXPECT_LT(version, usage.find("  --help "));
    std::size_t lines = 0;
    // The search starts after the heading line and steps from newline to newline; the closing
    // newline puts start at the end of the text and stops the loop.
    for (std::size_t start = usage.find('\n') + 1; start < usage.size();
         start = usage.find('\n', start) + 1) {
        const std::string_view line = std::string_view(usage).substr(start, usage.find('\n', start) - start);
        // Columns 25 and 26 must be blank and column 27 must not be, so each help text starts at
        // column 27. The length is tested first because the other two tests read that far into the
        // line.
        EXPECT_TRUE(line.size() > 27 && line.substr(25, 2) == "  " && line[27] != ' ') << line;
        ++lines;
    }
    EXPECT_EQ(lines, 18u) << "16 of the engine's and the table's 2, and nothing else";
}

}  // namespace
