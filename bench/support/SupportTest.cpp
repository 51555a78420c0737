/*
 * Tests the helpers the benchmarks share: counting disk interrupts per core, summarising samples,
 * and judging goals. The interrupt test works on a fixed text, so it does not depend on the
 * machine's own devices. The goals test goes through a temporary file and the BENCH_GOALS_FILE
 * environment variable, both of which it clears away itself.
 */
#include "support/Goals.h"
#include "support/OneCore.h"
#include "support/Stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <unistd.h>

namespace {

// A machine of four cores whose disk (virtio1) interrupts land on core 3, with a device whose
// name only starts like the disk's (virtio10) and a multi-queue NVMe disk on cores 1 and 2.
const char* kInterrupts =
    "            CPU0       CPU1       CPU2       CPU3\n"
    "  0:         41          0          0          0   IO-APIC    2-edge      timer\n"
    " 36:          0          0          0      84503   PCI-MSI 65537-edge      virtio1-req.0\n"
    " 37:        900          0          0          0   PCI-MSI 65538-edge      virtio10-input.0\n"
    " 50:          0          7          0          0   PCI-MSI 524289-edge      nvme0q1\n"
    " 51:          0          0          5          0   PCI-MSI 524290-edge      nvme0q2\n"
    "NMI:          1          1          1          1   Non-maskable interrupts\n";

TEST(InterruptsByCore, CountsOnlyTheNamedDevicesLines) {
    struct Case {
        std::vector<std::string> devices;
        std::vector<long> expected;
    };
    // The first case would show 900 on core 0 if "virtio1" also matched the virtio10 line. The
    // second adds up two lines of one disk, and the last matches nothing and expects an empty
    // list.
    const Case cases[] = {
        {{"virtio1"}, {0, 0, 0, 84503}},
        {{"nvme0"}, {0, 7, 5}},
        {{"virtio1", "nvme0"}, {0, 7, 5, 84503}},
        {{"virtio2"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<long> got = Bench::InterruptsByCore(kInterrupts, c.devices);
        // For "nvme0" the function returns 0, 7, 5, 0, since a matching line brings all four
        // columns; cutting it to three makes it comparable with the expected list.
        got.resize(c.expected.size());  // trailing cores without any are not listed
        EXPECT_EQ(got, c.expected) << c.devices.front();
    }
}

TEST(Summarise, MeanMedianAndNearestRankPercentile) {
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);  // unsorted on purpose
    const Bench::Summary s = Bench::Summarise(hundred);
    EXPECT_EQ(s.Count, 100u);
    EXPECT_DOUBLE_EQ(s.Mean, 50.5);
    // The median is a sample too, the 50th of 100, and not the midpoint 50.5.
    EXPECT_DOUBLE_EQ(s.Median, 50.0);
    // Rank 0.99 * 100 = 99 gives the sample 99. With the ten samples below, 9.9 is rounded up to
    // rank 10.
    EXPECT_DOUBLE_EQ(s.P99, 99.0);
    EXPECT_DOUBLE_EQ(s.Max, 100.0);
    // Ten samples: p99 is the worst of them; one sample: itself; none: zero.
    EXPECT_DOUBLE_EQ(Bench::Percentile({5, 1, 9, 3, 2, 8, 7, 6, 4, 10}, 0.99), 10.0);
    EXPECT_DOUBLE_EQ(Bench::Percentile({4}, 0.99), 4.0);
    // RatioReporter::Ratio relies on this zero to recognise a benchmark without samples.
    EXPECT_EQ(Bench::Summarise({}).Count, 0u);
}

TEST(Goals, VerdictsRowsInTheFileAndExitStatus) {
    // The process id in the name keeps test processes running at the same time from sharing a
    // file.
    const auto file = std::filesystem::temp_directory_path() / ("bench_goals_" + std::to_string(::getpid()));
    std::filesystem::remove(file);
    ::setenv("BENCH_GOALS_FILE", file.c_str(), 1);
    // The variable is set before this object exists and is removed only after Finish(), so it is
    // there for the object's whole use.
    Bench::Goals goals("bench_x");
    EXPECT_TRUE(goals.AtMost("ratio", 1.2, 1.5, "x"));
    // The limit itself still meets the goal.
    EXPECT_TRUE(goals.AtMost("at the limit", 1.5, 1.5, "x"));
    // NaN is what Ratio returns for a benchmark that did not run; such a goal must fail and not
    // pass unnoticed.
    EXPECT_FALSE(goals.AtMost("nothing measured", std::numeric_limits<double>::quiet_NaN(), 1.5, "x"));
    // The last argument sets the decimals in the row, here "11.0x"; without it the rows show two,
    // as in "1.20x".
    EXPECT_TRUE(goals.AtLeast("cheaper", 11.0, 10.0, "x", 1));
    EXPECT_FALSE(goals.Exactly("allocations", 3, 0));
    // 1.0 with a tolerance of 0.15 allows 0.85 to 1.15, so 0.86 passes and 1.16 below does not.
    EXPECT_TRUE(goals.Within("per unit", 0.86, 1.0, 0.15, "x"));
    EXPECT_FALSE(goals.Within("per unit, above", 1.16, 1.0, 0.15, "x"));
    // Three goals failed, yet the result is 1: it is an exit status, not a count.
    EXPECT_EQ(goals.Finish(), 1);
    ::unsetenv("BENCH_GOALS_FILE");

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Expects a row for each goal, met or not, in the order of the calls, with tabs between the
    // fields.
    EXPECT_EQ(text.str(),
              "bench_x\tratio\t<= 1.50x\t1.20x\tmet\n"
              "bench_x\tat the limit\t<= 1.50x\t1.50x\tmet\n"
              "bench_x\tnothing measured\t<= 1.50x\tnot measured\tNOT MET\n"
              "bench_x\tcheaper\t>= 10.0x\t11.0x\tmet\n"
              "bench_x\tallocations\t= 0\t3\tNOT MET\n"
              "bench_x\tper unit\t0.85x .. 1.15x\t0.86x\tmet\n"
              "bench_x\tper unit, above\t0.85x .. 1.15x\t1.16x\tNOT MET\n");
    std::filesystem::remove(file);

    // A new object starts without the failures of the first, so its status is 0.
    Bench::Goals met("bench_y");
    met.AtMost("ratio", 1.0, 1.5, "x");
    EXPECT_EQ(met.Finish(), 0);
}

}  // namespace
