// Start-up and shut-down (app/Launch): exit codes for good and bad command lines, the seed, the
// log file in the data folder, and the screenshot hook called on the asked-for frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Launch.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/ScreenshotHook.h"
#include "engine/runtime/Time.h"

using namespace Engine;

namespace {

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("brindlefort-launch-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_dir);
        Time::Reset();
        ScreenshotHook::Clear();
    }
    void TearDown() override {
        Log::CloseFile();
        ScreenshotHook::Clear();
        std::filesystem::remove_all(_dir);
        Time::Reset();
        Application::Reset();
    }

    int Run(std::vector<std::string> args, LaunchSettings settings = {}) {
        args.insert(args.begin(), "brindlefort");
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        return Launch(static_cast<int>(argv.size()), argv.data(), settings);
    }

    std::filesystem::path _dir;
    LogCapture _capture;
};

TEST_F(LaunchTest, ExitCodesForTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{"--bogus"}, kExitUsage},
        {{"--frames", "ten"}, kExitUsage},
        {{"--screensize", "big"}, kExitUsage},
        {{"--assets", "/no/such/folder"}, kExitUsage},
        {{"--help"}, kExitOk},
        {{"--version"}, kExitOk},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.args), c.code) << c.args.front();
}

TEST_F(LaunchTest, AHeadlessRunSeedsLogsAndEndsAtTheBudget) {
    std::int64_t frames = -1;
    LaunchSettings settings;
    bool setUp = false;
    settings.setup = [&](FrameLoop& loop, const LaunchOptions& options) {
        setUp = true;
        EXPECT_EQ(options.frames, 30);
        loop.AddSystem(Phase::Update, "count", [&] { frames = Time::FrameCount(); });
    };
    EXPECT_EQ(Run({"--headless", "--frames", "30", "--seed", "9", "--data-dir", _dir.string()}, settings),
              kExitOk);
    EXPECT_TRUE(setUp);
    EXPECT_EQ(frames, 29);
    EXPECT_EQ(Random::CurrentSeed(), 9u);
    EXPECT_EQ(Application::PersistentDataPath(), _dir);
    EXPECT_TRUE(std::filesystem::exists(_dir / "brindlefort.log"));
    EXPECT_TRUE(_capture.Contains("random seed 9"));
}

TEST_F(LaunchTest, AnUnopenableLogFileIsAFailure) {
    std::filesystem::create_directories(_dir);
    std::ofstream(_dir / "file") << "x";  // a file where a folder would have to be
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--data-dir", _dir.string(), "--log",
                   (_dir / "file" / "x.log").string()}),
              kExitFailure);
}

TEST_F(LaunchTest, TheScreenshotHookRunsOnTheAskedFrameAndEndsAHeadlessRun) {
    std::vector<std::int64_t> shotFrames;
    std::filesystem::path shotPath;
    LaunchSettings settings;
    settings.setup = [&](FrameLoop&, const LaunchOptions&) {
        ScreenshotHook::Set([&](const std::filesystem::path& path) {
            shotFrames.push_back(Time::FrameCount());
            shotPath = path;
        });
    };
    const std::string file = (_dir / "shot.png").string();
    EXPECT_EQ(
        Run({"--headless", "--screenshot", file, "--screenshot-frame", "2", "--data-dir", _dir.string()},
            settings),
        kExitOk);
    EXPECT_EQ(shotFrames, std::vector<std::int64_t>{2});
    EXPECT_EQ(shotPath, file);
    EXPECT_EQ(Time::FrameCount(), 2);  // the run ended with the shot
}

TEST_F(LaunchTest, AFailedScreenshotIsAFailure) {
    LaunchSettings settings;
    settings.setup = [](FrameLoop&, const LaunchOptions&) {
        ScreenshotHook::Set([](const std::filesystem::path& path) {
            throw std::runtime_error("cannot write " + path.string());
        });
    };
    const std::string file = (_dir / "shot.png").string();
    EXPECT_EQ(
        Run({"--headless", "--frames", "3", "--screenshot", file, "--data-dir", _dir.string()}, settings),
        kExitFailure);
    EXPECT_TRUE(_capture.Contains("cannot write " + file));
}

}  // namespace
