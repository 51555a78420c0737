/*
 * Reduces samples to a mean, nearest-rank percentiles and a maximum. Percentile and Summarise take
 * their samples by value, so sorting leaves the caller's order alone, and both rely on
 * SortedPercentile, which needs sorted input.
 */
#include "support/Stats.h"

#include <algorithm>
#include <cmath>

namespace Bench {

namespace {
double SortedPercentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    // Ranks count from 1: p = 0.99 of 10 samples gives ceil(9.9) = 10, index 9.
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}
}  // namespace

double Percentile(std::vector<double> samples, double p) {
    std::sort(samples.begin(), samples.end());
    return SortedPercentile(samples, p);
}

Summary Summarise(std::vector<double> samples) {
    Summary s;
    s.Count = samples.size();
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    double sum = 0.0;
    for (double v : samples) sum += v;
    s.Mean = sum / static_cast<double>(samples.size());
    s.Median = SortedPercentile(samples, 0.5);
    s.P99 = SortedPercentile(samples, 0.99);
    s.Max = samples.back();
    return s;
}

}  // namespace Bench
