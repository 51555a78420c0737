// The log file is opened where it is asked for, and a link there is replaced, not followed.

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as an empty text, so a missing log fails the search for its
// line rather than throwing.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The process id in the folder's name keeps test processes running at the same time out of each
// other's files.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what a crashed run with the same process id may have left.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // Closed before the folder goes, also when a test stopped before its own CloseFile.
        Engine::Log::CloseFile();
        std::filesystem::remove_all(folder);
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("logfile-" + std::to_string(::getpid()));
};

TEST_F(LogFileTest, ALinkInTheLogsPlaceIsReplacedAndItsTargetKept) {
    const std::filesystem::path target = folder / "settings.json";
    // The temporary stream closes at the end of the statement, so "keep" is on disk before the
    // link is made.
    std::ofstream(target) << "keep";
    const std::filesystem::path log = folder / "brindlefort.log";
    std::filesystem::create_symlink(target, log);

    Engine::Log::OpenFile(log);
    Engine::Log::Info("a line of the run");
    // Closing first makes sure the line has reached the file before it is read back.
    Engine::Log::CloseFile();

    EXPECT_EQ(ReadText(target), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(log));
    EXPECT_NE(ReadText(log).find("a line of the run"), std::string::npos);
}

// Opening a FIFO for writing normally blocks until a reader comes, and none does here, so a plain
// open would hang the run.
TEST_F(LogFileTest, AFifoInTheLogsPlaceIsRefusedByName) {
    const std::filesystem::path log = folder / "brindlefort.log";
    ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    try {
        Engine::Log::OpenFile(log);
        ADD_FAILURE() << "opened a FIFO";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(log.string()), std::string::npos) << error.what();
    }
}

}  // namespace
