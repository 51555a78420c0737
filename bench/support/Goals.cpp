/*
 * Turns each check into a row of formatted text plus a met flag, then prints the rows as a table
 * and can export them. The verdicts come from the raw numbers, so rounding in the text never
 * changes one: 1.304 against a limit of 1.3 prints as 1.30 and still misses. Finish reads the rows
 * without clearing them, so call it once, after the last check; a second call would append the
 * same rows to the file again.
 */
#include "support/Goals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Bench {

std::string Format(double value, const std::string& unit, int decimals) {
    // Infinity and NaN both end here, and the unit is dropped.
    if (!std::isfinite(value)) return "not measured";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text + unit;
}

bool Goals::Add(const std::string& figure, std::string goal, std::string measured, bool met) {
    _rows.push_back({figure, std::move(goal), std::move(measured), met});
    return met;
}

bool Goals::AtMost(const std::string& figure, double measured, double limit, const std::string& unit,
                   int decimals) {
    // NaN (nothing measured) fails: the comparison is false.
    return Add(figure, "<= " + Format(limit, unit, decimals), Format(measured, unit, decimals),
               measured <= limit);
}

bool Goals::AtLeast(const std::string& figure, double measured, double limit, const std::string& unit,
                    int decimals) {
    return Add(figure, ">= " + Format(limit, unit, decimals), Format(measured, unit, decimals),
               measured >= limit);
}

bool Goals::Exactly(const std::string& figure, long long measured, long long wanted) {
    return Add(figure, "= " + std::to_string(wanted), std::to_string(measured), measured == wanted);
}

// With target 10, tolerance 0.5 and two decimals, the goal column reads "9.50 .. 10.50".
bool Goals::Within(const std::string& figure, double measured, double target, double tolerance,
                   const std::string& unit, int decimals) {
    // NaN fails: both comparisons are false.
    return Add(
        figure,
        Format(target - tolerance, unit, decimals) + " .. " + Format(target + tolerance, unit, decimals),
        Format(measured, unit, decimals), measured >= target - tolerance && measured <= target + tolerance);
}

void Goals::NotMeasured(const std::string& figure, const std::string& goal, const std::string& why) {
    // The false flag alone makes Finish return 1.
    Add(figure, goal, "not measured: " + why, false);
}

bool Goals::AllMet() const {
    // With no rows this is true, so a run that recorded no goals exits with 0.
    return std::all_of(_rows.begin(), _rows.end(), [](const Row& r) { return r.Met; });
}

int Goals::Finish() const {
    // The starting widths are the lengths of the column headings, so short rows cannot make a
    // column narrower than its title.
    std::size_t figure = 6, goal = 4, measured = 8;
    for (const Row& r : _rows) {
        figure = std::max(figure, r.Figure.size());
        goal = std::max(goal, r.Goal.size());
        measured = std::max(measured, r.Measured.size());
    }
    std::printf("\n%s goals:\n", _bench.c_str());
    std::printf("  %-*s  %-*s  %-*s  %s\n", static_cast<int>(figure), "figure", static_cast<int>(goal),
                "goal", static_cast<int>(measured), "measured", "met");
    for (const Row& r : _rows)
        std::printf("  %-*s  %-*s  %-*s  %s\n", static_cast<int>(figure), r.Figure.c_str(),
                    static_cast<int>(goal), r.Goal.c_str(), static_cast<int>(measured), r.Measured.c_str(),
                    r.Met ? "met" : "NOT MET");
    std::fflush(stdout);
    // An empty variable counts as unset. Append mode keeps the rows that earlier benchmarks wrote
    // to the same file.
    if (const char* path = std::getenv("BENCH_GOALS_FILE"); path && *path) {
        if (FILE* file = std::fopen(path, "a")) {
            for (const Row& r : _rows)
                std::fprintf(file, "%s\t%s\t%s\t%s\t%s\n", _bench.c_str(), r.Figure.c_str(), r.Goal.c_str(),
                             r.Measured.c_str(), r.Met ? "met" : "NOT MET");
            std::fclose(file);
        } else {
            // Failing to open the file fails the run even when every goal was met.
            std::fprintf(stderr, "%s: cannot append the goals to %s\n", _bench.c_str(), path);
            return 1;
        }
    }
    return AllMet() ? 0 : 1;
}

}  // namespace Bench
