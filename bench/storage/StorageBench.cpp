// Figures of the key-value store: the time of one save, and the kill-during-save workload that
// counts stores left in a bad state by a process killed while saving (the goal is 0).
//
//   bench_storage                 both; 10,000 kills
//   bench_storage --kills=500     fewer kills
//   bench_storage --kills=0       the save timings only

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "support/Goals.h"
#include "support/RatioReporter.h"
#include "support/Stats.h"
#include "tests/engine/storage/KillDuringSave.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

// One save after changing `range(0)` keys of a store holding 100, as a menu action does.
void BM_SaveChangedKeys(benchmark::State& state) {
    StorageTest::TempFolder folder;
    Engine::KeyValueStore store(folder / "store.sqlite3");
    for (int i = 0; i < 100; ++i) store.SetInt(std::to_string(i) + "Weapon", 0);
    store.Save();
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (int i = 0; i < state.range(0); ++i) store.SetInt(std::to_string(i) + "Weapon", value);
        if (!store.Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveChangedKeys)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// Opening a store (integrity check and loading 100 entries), as at start-up.
void BM_OpenStore(benchmark::State& state) {
    StorageTest::TempFolder folder;
    {
        Engine::KeyValueStore store(folder / "store.sqlite3");
        for (int i = 0; i < 100; ++i) store.SetInt(std::to_string(i) + "Weapon", i);
        store.Save();
    }
    for (auto _ : state) {
        Engine::KeyValueStore store(folder / "store.sqlite3");
        benchmark::DoNotOptimize(store.Count());
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond);

// The median time of a save of 48 changed keys on this disk, in microseconds.
double SaveMicros(const std::filesystem::path& file) {
    Engine::KeyValueStore store(file);
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        for (int k = 0; k < 48; ++k) store.SetInt(std::to_string(k) + "Key", i);
        const auto start = std::chrono::steady_clock::now();
        store.Save();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return Bench::Summarise(times).Median;
}

void RunKills(int kills, Bench::Goals& goals) {
    StorageTest::TempFolder folder;
    StorageTest::KillDuringSave harness(folder / "store.sqlite3", 40);
    // Kills land from the child's opening of the store to a few saves later: the range follows
    // this disk's save time, so that a slow disk still sees kills in the middle of saves.
    const int range = std::max(4000, static_cast<int>(4.0 * SaveMicros(folder / "probe.sqlite3")));
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delay(0, range);

    int bad = 0;
    int afterCommit = 0;
    int generation = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kills; ++kill) {
        const auto outcome = harness.RunOnce(std::chrono::microseconds(delay(random)));
        if (!outcome.good) {
            ++bad;
            std::printf("kill %d: bad store: %s\n", kill, outcome.problem.c_str());
        } else {
            generation = outcome.generation;
            if (outcome.foundBegun) ++afterCommit;
        }
        if ((kill + 1) % 1000 == 0) {
            std::printf("  %d kills, %d bad\n", kill + 1, bad);
            std::fflush(stdout);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perSave = harness.Saves() ? harness.SaveNanoseconds() / 1e3 / harness.Saves() : 0;
    std::printf(
        "kill during save: %d kills, %d bad stores (goal 0), %lld saves finished (goal >= 1), last "
        "generation %d\n",
        kills, bad, static_cast<long long>(harness.Saves()), generation);
    std::printf(
        "  %d kills landed between a commit and its acknowledgement; %.1f us per save "
        "(40 int, 4 float, 4 string keys, synchronous=FULL); kills 0 to %d us after the open; %.1f s in "
        "all (figures, no goal)\n",
        afterCommit, perSave, range, seconds);
    goals.Exactly("bad stores after " + std::to_string(kills) + " kills during saves", bad, 0);
    // A workload whose children never finish a save has not tried what it counts.
    goals.AtLeast("saves the killed children finished", static_cast<double>(harness.Saves()), 1.0, "", 0);
}

}  // namespace

int main(int argc, char** argv) {
    int kills = 10000;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--kills=", 8) == 0)
            kills = std::atoi(argv[i] + 8);
        else
            args.push_back(argv[i]);
    }
    Engine::Log::SetConsoleEnabled(false);
    Bench::RatioReporter reporter(Bench::RatioReporter::Time::Real);  // a save waits for the disk
    if (!Bench::RunPinnedBenchmarks("bench_storage", static_cast<int>(args.size()), args.data(), reporter,
                                    10))
        return 1;
    Bench::Goals goals("bench_storage");
    if (kills > 0) RunKills(kills, goals);
    return goals.Finish();
}
