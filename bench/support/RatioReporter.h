#pragma once
// The one reporter of the Google Benchmark executables that print ratios: it keeps the CPU time
// (or the real time, when asked) per iteration of every repetition of every benchmark (time spent
// preempted by other work on the machine does not count in CPU time), so that a figure is the mean over
// ordinary repetitions (with their 99th percentile beside it), and a ratio compares two benchmarks of the
// same run. The console shows each benchmark's aggregates only.
//
//   Bench::RatioReporter reporter;
//   Bench::RunPinnedBenchmarks("bench_core", argc, argv, reporter);  // interleaved repetitions
//   double r = reporter.Ratio("ListenerRaise", "FunctionVectorRaise");

#include "support/Stats.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace Bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // CPU time suits CPU costs; a benchmark that waits (for the disk, another thread) keeps real time.
    enum class Time { Cpu, Real };
    explicit RatioReporter(Time time = Time::Cpu) : _time(time) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    // Time per iteration of every repetition of the named benchmark, in nanoseconds.
    Summary Of(const std::string& name) const;
    // Mean of `mine` over mean of `base`; NaN when either did not run.
    double Ratio(const std::string& mine, const std::string& base) const;
    // Prints mean, p99 and the count of repetitions of every benchmark that ran.
    void PrintSummaries() const;

private:
    Time _time;
    std::map<std::string, std::vector<double>> _nanoseconds;
};

// Initialises Google Benchmark and runs every registered benchmark through `reporter`, with
// defaults that make ratios trustworthy unless the command line sets them: 20 repetitions of at
// least 0.05 s each, interleaved at random (so two benchmarks that are compared see the same
// machine), aggregates only on the console. Returns false when the command line was bad.
bool RunBenchmarks(int argc, char** argv, RatioReporter& reporter, int repetitions = 20);

// The whole of a benchmark executable's run: pins it to one core (PinToOneCore) and says where,
// runs the benchmarks as RunBenchmarks does, then prints every benchmark's mean and p99.
bool RunPinnedBenchmarks(const char* name, int argc, char** argv, RatioReporter& reporter,
                         int repetitions = 20);

}  // namespace Bench
