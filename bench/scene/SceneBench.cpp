// Two costs of the scene layer against their plain equivalents, measured in one run:
//   - World::RunUpdate over 2,000 active behaviours vs calling the same 2,000 virtual Update
//     functions in a plain loop (goal: at most 1.3x, no allocation per frame, counted below);
//     the world also holds 2,000 behaviours that do not override Update, which it must skip;
//   - a pool Get + Release of a 10-node tree with three components per node vs instantiating
//     the same tree from its template and destroying it at the end of the frame (goal: the
//     pool at least 10x cheaper).
// The ratios are printed after the benchmark table.

#include "AllocationCounter.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "game/core/ComponentPoolFactory.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace Engine;

constexpr int kBehaviours = 2000;

// Four kinds, as a real frame has many: both loops make true virtual calls (a single kind
// would let the compiler inline the plain loop's call speculatively). Each kind is created in
// one run, so the indirect calls predict well and the figure shows the world's own overhead.
class Ticker : public Behaviour {
public:
    float value = 0.0f;
    void Update() override { value += 1.0f; }  // public so the plain loop can call it
};
class TickerB : public Ticker {
public:
    void Update() override { value += 2.0f; }
};
class TickerC : public Ticker {
public:
    void Update() override { value *= 1.001f; }
};
class TickerD : public Ticker {
public:
    void Update() override { value -= 0.5f; }
};

class Idle : public Behaviour {};  // no per-frame work

struct Population {
    std::vector<Ticker*> tickers;
    Population() {
        World::Get().Reset();
        for (int i = 0; i < kBehaviours; ++i) {
            GameObject& object = GameObject::Create("Unit");
            switch (i * 4 / kBehaviours) {  // created kind by kind, as a level's spawns are
                case 0:
                    tickers.push_back(&object.AddComponent<Ticker>());
                    break;
                case 1:
                    tickers.push_back(&object.AddComponent<TickerB>());
                    break;
                case 2:
                    tickers.push_back(&object.AddComponent<TickerC>());
                    break;
                default:
                    tickers.push_back(&object.AddComponent<TickerD>());
                    break;
            }
            object.AddComponent<Idle>();
        }
        World::Get().RunUpdate();  // Start, and the idle ones leave the list
    }
    ~Population() { World::Get().Reset(); }
};

std::size_t g_updateAllocations = 0;

void WorldRunUpdate(benchmark::State& state) {
    Population population;
    const std::size_t before = Testing::AllocationCount();
    for (auto _ : state) World::Get().RunUpdate();
    g_updateAllocations = Testing::AllocationCount() - before;
    state.counters["allocations"] = static_cast<double>(g_updateAllocations);
    benchmark::DoNotOptimize(population.tickers.front()->value);
}
BENCHMARK(WorldRunUpdate);

void PlainUpdateLoop(benchmark::State& state) {
    Population population;
    for (auto _ : state) {
        for (Ticker* ticker : population.tickers) ticker->Update();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(population.tickers.front()->value);
}
BENCHMARK(PlainUpdateLoop);

// A unit-like tree: a root and nine parts, each with a view, a mover and a plain component.
class View : public Behaviour {
public:
    Transform* part = nullptr;
    void OnCloned(const CloneMap& map) override { part = map.Remap(part); }
};
class Mover : public Behaviour {
public:
    glm::vec3 velocity{0.0f};
    void Update() override {}
};
class Tag : public Component {
public:
    int id = 0;
};

GameObject& BuildTemplate() {
    GameObject& root = GameObject::Create("Enemy");
    root.SetActive(false);
    Transform* parent = &root.GetTransform();
    for (int i = 0; i < 10; ++i) {
        GameObject& node = i == 0 ? root : GameObject::Create("Part", parent);
        node.AddComponent<View>().part = parent;
        node.AddComponent<Mover>();
        node.AddComponent<Tag>().id = i;
        if (i % 3 == 0) parent = &node.GetTransform();
    }
    return root;
}

void PoolGetRelease(benchmark::State& state) {
    World::Get().Reset();
    GameObject& prefab = BuildTemplate();
    Transform& content = GameObject::Create("Content").GetTransform();
    auto& pool =
        GameObject::Create("Pool").AddComponent<Game::UI::Pool::ComponentPoolFactory>(&prefab, 4, &content);
    // As in play: copies in use for a frame, so the world has learnt which hooks they skip.
    View* warm = pool.Get<View>();
    World::Get().RunFixedUpdate();
    World::Get().RunUpdate();
    World::Get().RunLateUpdate();
    pool.Release(warm);
    for (auto _ : state) {
        View* view = pool.Get<View>();
        benchmark::DoNotOptimize(view);
        pool.Release(view);
    }
    World::Get().Reset();
}
BENCHMARK(PoolGetRelease);

void InstantiateDestroy(benchmark::State& state) {
    World::Get().Reset();
    GameObject& prefab = BuildTemplate();
    Transform& content = GameObject::Create("Content").GetTransform();
    for (auto _ : state) {
        GameObject& copy = Instantiate(prefab, &content);
        copy.SetActive(true);
        benchmark::DoNotOptimize(&copy);
        Destroy(copy);
        World::Get().FlushDestroyed();
    }
    World::Get().Reset();
}
BENCHMARK(InstantiateDestroy);

// Keeps every run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Ratio(const std::string& mine, const std::string& plain) const {
        const auto a = times.find(mine), b = times.find(plain);
        if (a == times.end() || b == times.end() || b->second <= 0.0) return -1.0;
        return a->second / b->second;
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double update = reporter.Ratio("WorldRunUpdate", "PlainUpdateLoop");
    const double pool = reporter.Ratio("InstantiateDestroy", "PoolGetRelease");
    if (update >= 0.0)
        std::printf(
            "RunUpdate vs plain loop (2,000 behaviours): %.2fx (goal <= 1.3x), allocations per run: %zu\n",
            update, g_updateAllocations);
    if (pool >= 0.0)
        std::printf(
            "pool Get+Release is %.1fx cheaper than instantiate+destroy of a 10-node tree (goal >= 10x)\n",
            pool);
    return 0;
}
