/*
 * Collects the time per iteration of each benchmark repetition, and runs the benchmarks that
 * supply it. Google Benchmark hands finished runs to ReportRuns, which files their times by name
 * in _nanoseconds and passes a reduced set on to the console. Of, Ratio and PrintSummaries compute
 * from those samples on demand, so they have something to show only after RunBenchmarks has
 * returned.
 */
#include "support/RatioReporter.h"

#include "support/OneCore.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const Run& run : runs) {
        // Aggregates such as the mean are left out, as they would otherwise count as further
        // samples; so are runs that failed.
        if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
            // CPU time is the process's (these benchmarks run one thread); in the run's unit, kept
            // in nanoseconds.
            const double perUnit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            // The adjusted time is per iteration and already scaled to the run's unit. Dividing by
            // the multiplier gives seconds: 2.5 us is 2.5 / 1e6 * 1e9 = 2500 ns.
            const double time = _time == Time::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            _nanoseconds[run.benchmark_name()].push_back(time / perUnit * 1e9);
        }
        // A benchmark run just once has no aggregates, so its own row is shown; errors are shown
        // too.
        if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1 || run.error_occurred)
            shown.push_back(run);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
}

Summary RatioReporter::Of(const std::string& name) const {
    const auto found = _nanoseconds.find(name);
    return found == _nanoseconds.end() ? Summary{} : Summarise(found->second);
}

double RatioReporter::Ratio(const std::string& mine, const std::string& base) const {
    const Summary a = Of(mine), b = Of(base);
    // A Count of 0 is how Of reports an unknown name. The check on the base's mean keeps the
    // division from yielding infinity.
    if (a.Count == 0 || b.Count == 0 || b.Mean <= 0.0) return std::numeric_limits<double>::quiet_NaN();
    return a.Mean / b.Mean;
}

void RatioReporter::PrintSummaries() const {
    std::printf(
        "\nper iteration over every repetition (%s time; figures, no goal of their own: the goals below are "
        "built from them):\n",
        _time == Time::Cpu ? "CPU" : "real");
    std::printf("  %-40s %12s %12s %5s\n", "benchmark", "mean ns", "p99 ns", "reps");
    for (const auto& [name, samples] : _nanoseconds) {
        const Summary s = Summarise(samples);
        std::printf("  %-40s %12.1f %12.1f %5zu\n", name.c_str(), s.Mean, s.P99, s.Count);
    }
}

bool RunBenchmarks(int argc, char** argv, RatioReporter& reporter, int repetitions) {
    // Compares only the beginning, so "--benchmark_repetitions=5" is found by its name without the
    // value.
    auto given = [&](const char* flag) {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
        return false;
    };
    const std::string reps = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::vector<std::string> defaults;
    if (!given("--benchmark_repetitions")) defaults.push_back(reps);
    if (!given("--benchmark_min_time")) defaults.push_back("--benchmark_min_time=0.05");
    if (!given("--benchmark_enable_random_interleaving"))
        defaults.push_back("--benchmark_enable_random_interleaving=true");
    if (!given("--benchmark_counters_tabular")) defaults.push_back("--benchmark_counters_tabular=true");
    std::vector<char*> args{argv[0]};
    // These pointers lead into the strings of defaults, which therefore must not grow from here on
    // and must outlive the calls below.
    for (std::string& d : defaults) args.push_back(d.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    // Added after count was taken: the array ends in a null pointer, as argv does, without it
    // being counted as an argument.
    args.push_back(nullptr);
    // Takes out the flags it knows and lowers count, so whatever remains after the program's name
    // is unrecognised.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

bool RunPinnedBenchmarks(const char* name, int argc, char** argv, RatioReporter& reporter, int repetitions) {
    // A failure to pin is printed here but does not stop the run.
    std::printf("%s: %s\n", name, Describe(PinToOneCore()).c_str());
    std::fflush(stdout);
    if (!RunBenchmarks(argc, argv, reporter, repetitions)) return false;
    reporter.PrintSummaries();
    return true;
}

}  // namespace Bench
