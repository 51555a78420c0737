// The command line: every option, both value forms, and the errors that make the app exit 2.

#include <gtest/gtest.h>

#include "engine/runtime/CommandLine.h"

using namespace Engine;

namespace {

LaunchOptions Parse(std::vector<std::string_view> args) {
    return ParseCommandLine(std::span<const std::string_view>(args));
}

TEST(CommandLineTest, EveryOptionIsRead) {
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
    LaunchOptions none = Parse({});
    EXPECT_FALSE(none.FullScreen.has_value());
    EXPECT_FALSE(none.Headless);
    EXPECT_EQ(none.Frames, 0);
    EXPECT_FALSE(none.Seed.has_value());

    LaunchOptions o = Parse({"--frames=5", "--screensize=800X600", "--fullscreen", "--windowed",
                             "--screenshot=s.png", "--seed", "18446744073709551615", "--version", "-h"});
    EXPECT_EQ(o.Frames, 5);
    EXPECT_EQ(o.Width, 800);
    EXPECT_EQ(o.Height, 600);
    EXPECT_EQ(o.FullScreen, false);              // the last one wins
    EXPECT_EQ(o.EffectiveScreenshotFrame(), 4);  // the last frame of the budget
    EXPECT_EQ(o.Seed, 18446744073709551615u);
    EXPECT_TRUE(o.ShowVersion);
    EXPECT_TRUE(o.ShowHelp);
    EXPECT_EQ(Parse({"--screenshot", "s.png"}).EffectiveScreenshotFrame(), 60);
}

TEST(CommandLineTest, BadArgumentsAreErrorsNamingTheOption) {
    struct Case {
        std::vector<std::string_view> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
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
        {{"--show-fps=1"}, "--show-fps: takes no value"},
        {{"--platform=1"}, "--platform: takes no value"},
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
        // Frames and counts are bounded short of their type's end (a frame past it never came).
        {{"--screenshot", "s.png", "--screenshot-frame", "9223372036854775807"},
         "--screenshot-frame: must be at most"},
        {{"--frames", "9223372036854775807"}, "--frames: must be at most"},
        {{"--autoplay", "--levels", "2147483647"}, "--levels: must be at most"},
        // An empty path is not the default folder.
        {{"--data-dir", ""}, "--data-dir: expected a path"},
        {{"--data-dir="}, "--data-dir: missing value"},
        {{"--log", ""}, "--log: expected a path"},
        // Margins that leave no room for the buttons.
        {{"--safe-area", "100000,100000,100000,100000"}, "--safe-area"},
        {{"--safe-area", "427,0,0,0"}, "left margin 427"},
        {{"--safe-area", "0,0,0,241"}, "bottom margin 241"},
        {{"--screensize", "800x600", "--safe-area", "0,201,0,0"}, "top margin 201"},
        {{"--lang"}, "--lang: missing value"},
        {{"--lang", ""}, "--lang: expected a language code"},
        {{"--lang", "../en"}, "--lang: expected a language code"},
        {{"--lang", "zh Hans"}, "--lang: expected a language code"},
        {{"--render-scale"}, "--render-scale: missing value"},
        {{"--render-scale", "40"}, "--render-scale: must be at least 50"},
        {{"--render-scale", "110"}, "--render-scale: must be at most 100"},
        {{"--render-scale", "75"}, "--render-scale: expected auto or 50, 60"},
        {{"--render-scale", "Auto"}, "--render-scale"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.args);
            ADD_FAILURE() << "accepted: " << c.args.front();
        } catch (const CommandLineError& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos)
                << error.what() << " should mention " << c.mentions;
        }
    }
}

TEST(CommandLineTest, TheLargestAcceptedValues) {
    const LaunchOptions o = Parse({"--frames", "1000000000", "--safe-area", "426,240,426,240"});
    EXPECT_EQ(o.Frames, 1000000000);
    EXPECT_EQ(Parse({"--screenshot", "s.png", "--screenshot-frame", "999999999"}).EffectiveScreenshotFrame(),
              999999999);
    // A portrait size is turned to landscape: its long side is the width the margins share.
    EXPECT_NO_THROW(Parse({"--screensize", "720x1280", "--safe-area", "426,0,0,0"}));
}

TEST(CommandLineTest, TheGamesOverlayAndSafeAreaOptions) {
    const LaunchOptions none = Parse({});
    EXPECT_FALSE(none.ShowFps);
    EXPECT_FALSE(none.SafeArea.has_value());
    EXPECT_FALSE(none.Platform);
    const LaunchOptions set = Parse({"--show-fps", "--safe-area=132,0,88,42", "--platform"});
    EXPECT_TRUE(set.ShowFps);
    EXPECT_TRUE(set.Platform);
    EXPECT_EQ(set.SafeArea, (std::array<int, 4>{132, 0, 88, 42}));
    EXPECT_EQ(none.Language, "") << "the saved choice stands";
    EXPECT_EQ(Parse({"--lang=zh-Hans"}).Language, "zh-Hans");
    EXPECT_FALSE(none.RenderScale.has_value()) << "the player's setting stands";
    EXPECT_EQ(Parse({"--render-scale", "auto"}).RenderScale, 0);
    EXPECT_EQ(Parse({"--render-scale=50"}).RenderScale, 50);
    EXPECT_EQ(Parse({"--render-scale", "100"}).RenderScale, 100);
}

TEST(CommandLineTest, TheBuiltInPlayerAndItsLevelBudget) {
    const LaunchOptions none = Parse({});
    EXPECT_FALSE(none.Autoplay);
    EXPECT_FALSE(none.Levels.has_value());
    EXPECT_TRUE(Parse({"--autoplay"}).Autoplay);
    EXPECT_FALSE(Parse({"--autoplay"}).Levels.has_value()) << "no budget: plays on";
    const LaunchOptions set = Parse({"--levels=10", "--autoplay"});  // in either order
    EXPECT_TRUE(set.Autoplay);
    EXPECT_EQ(set.Levels, 10);
}

// How the built-in player plays: one of three words, only with --autoplay, listed in the usage.
TEST(CommandLineTest, TheBuiltInPlayersStyle) {
    EXPECT_EQ(Parse({"--autoplay"}).AutoplayStyle, "") << "the game's default";
    for (const char* style : {"stand", "kite", "fight"}) {
        EXPECT_EQ(Parse({"--autoplay", "--autoplay-style", style}).AutoplayStyle, style);
        EXPECT_EQ(Parse({"--autoplay-style=" + std::string(style), "--autoplay"}).AutoplayStyle, style);
    }
    const std::pair<std::vector<std::string_view>, const char*> bad[] = {
        {{"--autoplay", "--autoplay-style", "run"},
         "--autoplay-style: expected stand, kite or fight, got \"run\""},
        {{"--autoplay", "--autoplay-style", "Stand"}, "got \"Stand\""},
        {{"--autoplay", "--autoplay-style"}, "--autoplay-style: missing value"},
        {{"--autoplay-style", "kite"}, "--autoplay-style: needs --autoplay"},
    };
    for (const auto& [args, mentions] : bad) {
        try {
            Parse(args);
            ADD_FAILURE() << "accepted: " << args.back();
        } catch (const CommandLineError& error) {
            EXPECT_NE(std::string(error.what()).find(mentions), std::string::npos) << error.what();
        }
    }
    EXPECT_NE(CommandLineUsage("brindlefort").find("--autoplay-style"), std::string::npos);
}

TEST(CommandLineTest, ArgvFormSkipsTheProgramAndUsageListsEveryOption) {
    const char* argv[] = {"brindlefort", "--headless", "--frames", "3"};
    LaunchOptions o = ParseCommandLine(4, argv);
    EXPECT_TRUE(o.Headless);
    EXPECT_EQ(o.Frames, 3);
    std::string usage = CommandLineUsage("brindlefort");
    for (const char* option : {"--fullscreen", "--windowed",         "--screensize",
                               "--headless",   "--frames",           "--seed",
                               "--data-dir",   "--assets",           "--log",
                               "--screenshot", "--screenshot-frame", "--input-script",
                               "--state-hash", "--show-fps",         "--platform",
                               "--autoplay",   "--levels",           "--safe-area",
                               "--lang",       "--render-scale",     "--version",
                               "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
