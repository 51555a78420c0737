#pragma once
// The goals a benchmark checks, each with its measured figure. Finish() prints them as a table and
// returns the exit status (0 only when every goal was met). When BENCH_GOALS_FILE names a file,
// the rows are also appended to it, one per line, tab-separated:
//   bench  figure  goal  measured  met|NOT MET
// so that scripts/run-benches can print one table of every benchmark's goals at the end.
//
//   Bench::Goals goals("bench_core");
//   goals.AtMost("listener raise vs std::function vector", ratio, 1.5, "x");
//   goals.Exactly("allocations during the raise", allocations, 0);
//   return goals.Finish();

#include <string>
#include <utility>
#include <vector>

namespace Bench {

class Goals {
public:
    explicit Goals(std::string bench) : _bench(std::move(bench)) {}

    // Each records the figure and returns whether the goal was met. `unit` follows the number
    // ("x", " us", " ms", " %", or "" for a count); `decimals` is how it is printed.
    bool AtMost(const std::string& figure, double measured, double limit, const std::string& unit,
                int decimals = 2);
    bool AtLeast(const std::string& figure, double measured, double limit, const std::string& unit,
                 int decimals = 2);
    bool Exactly(const std::string& figure, long long measured, long long wanted);
    // Met when measured lies within target ± tolerance (both ends included).
    bool Within(const std::string& figure, double measured, double target, double tolerance,
                const std::string& unit, int decimals = 2);
    // A figure that could not be measured counts as missed.
    void NotMeasured(const std::string& figure, const std::string& goal, const std::string& why);

    bool AllMet() const;
    int Finish() const;

private:
    struct Row {
        std::string Figure, Goal, Measured;
        bool Met;
    };
    bool Add(const std::string& figure, std::string goal, std::string measured, bool met);

    std::string _bench;
    std::vector<Row> _rows;
};

// "1.50x", "12.3 us": a number with its unit.
std::string Format(double value, const std::string& unit, int decimals);

}  // namespace Bench
