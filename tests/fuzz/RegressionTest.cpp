// Replays every input kept in tests/fuzz/regressions/<target>/ through its target, in the
// ordinary test run: inputs that once crashed a loader, hung it, or let the wrong exception out.
// A file's failure is a crash or an escaped exception, so the test shows the file's name first;
// a file that made its loader take half a gigabyte fails too (a count believed is a fault, even
// where the machine has the memory to spare).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

#include <sys/resource.h>

#include "FuzzTargets.h"

namespace {

constexpr long kMaxGrowthKb = 512L * 1024;

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

const std::filesystem::path kRegressions = BRINDLEFORT_FUZZ_REGRESSIONS;

std::vector<std::filesystem::path> FilesOf(const std::string& target) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = kRegressions / target;
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

namespace Fuzz {
// Test names and failures show the target's name, not its bytes.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }
}  // namespace Fuzz

namespace {

class FuzzRegressionTest : public ::testing::TestWithParam<Fuzz::Target> {
protected:
    // In SetUp, not SetUpTestSuite: a set-up that throws there only skips the tests, and a
    // replay that never ran must fail.
    void SetUp() override { ASSERT_NO_THROW(Fuzz::Initialize()); }
};

TEST_P(FuzzRegressionTest, EveryKeptInputIsHandled) {
    for (const auto& file : FilesOf(GetParam().name)) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        std::fprintf(stderr, "replaying %s\n", file.c_str());
        const long before = PeakRssKb();
        GetParam().run(bytes);
        EXPECT_LT(PeakRssKb() - before, kMaxGrowthKb) << file << " made its loader take more than 512 MB";
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest,
                         ::testing::ValuesIn(Fuzz::Targets().begin(), Fuzz::Targets().end()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(FuzzRegressions, EveryFolderNamesATarget) {
    for (const auto& entry : std::filesystem::directory_iterator(kRegressions)) {
        if (!entry.is_directory()) continue;
        const std::string name = entry.path().filename().string();
        const auto targets = Fuzz::Targets();
        EXPECT_TRUE(
            std::any_of(targets.begin(), targets.end(), [&](const auto& t) { return name == t.name; }))
            << entry.path() << " is no target's folder";
    }
}

}  // namespace
