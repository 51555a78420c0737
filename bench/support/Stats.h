#pragma once
// Summaries of timed samples (a frame, a death, a repetition): the mean and the 99th percentile
// over every sample of ordinary runs, with the median and the worst beside them.

#include <cstddef>
#include <vector>

namespace Bench {

struct Summary {
    std::size_t Count = 0;
    double Mean = 0.0;
    double Median = 0.0;
    double P99 = 0.0;  // nearest rank: the smallest sample that at least 99 % of samples do not exceed
    double Max = 0.0;
};

Summary Summarise(std::vector<double> samples);

// The nearest-rank percentile p (0 < p <= 1) of the samples; 0 for none.
double Percentile(std::vector<double> samples, double p);

}  // namespace Bench
