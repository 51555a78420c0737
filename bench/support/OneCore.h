#pragma once
// Pins a benchmark to one core, so that its figures do not depend on where the scheduler moves it
// or on interrupts landing on its core. Every benchmark calls PinToOneCore() first, the same way.
//
// The core: BENCH_CORE=N when it is set (and allowed); otherwise, of the cores the process may run
// on (so `taskset -c 4-7 bench_x` narrows the choice), the one that takes the fewest of the
// disks' interrupts, preferring any core to core 0 (the machine's other interrupts) and a higher
// core to a lower one. The disks' interrupts are read from /proc/interrupts, matched to the
// devices under /sys/block.
//
// Only the calling thread is pinned, with the threads it starts from then on: call it after
// starting helper threads that should stay free (a software rasteriser's, for instance).

#include <string>
#include <vector>

namespace Bench {

struct PinnedCore {
    int Core = -1;               // -1: not pinned
    std::vector<int> DiskCores;  // cores that took disk interrupts so far
    std::string Why;             // how the core was chosen, or why pinning failed
};

PinnedCore PinToOneCore();

// One line for the benchmark's output: "pinned to core 13 (...)".
std::string Describe(const PinnedCore& pinned);

// The cores that took interrupts of the given /proc/interrupts text whose device name begins with
// one of `devices` (followed by anything but a digit), with their counts, by core.
std::vector<long> InterruptsByCore(const std::string& procInterrupts,
                                   const std::vector<std::string>& devices);

}  // namespace Bench
