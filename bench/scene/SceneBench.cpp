// Two costs of the scene layer against their plain equivalents, measured in one run:
//   - World::RunUpdate over 2,000 active behaviours vs calling the same 2,000 virtual Update
//     functions in a plain loop (goal: at most 1.3x, no allocation per frame, counted below);
//     the world also holds 2,000 behaviours that do not override Update, which it must skip;
//   - a pool Get + Release of a 10-node tree with three components per node vs instantiating
//     the same tree from its template and destroying it at the end of the frame (goal: the
//     pool at least 10x cheaper). The instantiated copy is started (its behaviours' Start runs, by
//     the world's next pass) before it is destroyed, as the pool's copies were started when the
//     pool first handed them out: both sides pay for a copy that is ready to play.
// Both pairs run interleaved repetitions (see support/RatioReporter.h); the ratios compare their
// means and end in the goal table.

#include "AllocationCounter.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/core/ComponentPoolFactory.h"
#include "support/Goals.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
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
    const std::size_t allocations = Testing::AllocationCount() - before;
    g_updateAllocations += allocations;  // over every repetition
    state.counters["allocations"] = static_cast<double>(allocations);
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
        // Started, as a pool's copy was: the pass runs the pending Starts (the copy has no
        // FixedUpdate, so nothing else).
        World::Get().RunFixedUpdate();
        benchmark::DoNotOptimize(&copy);
        Destroy(copy);
        World::Get().FlushDestroyed();
    }
    World::Get().Reset();
}
BENCHMARK(InstantiateDestroy);

}  // namespace

int main(int argc, char** argv) {
    Services services;
    Bench::RatioReporter reporter;
    if (!Bench::RunPinnedBenchmarks("bench_scene", argc, argv, reporter)) return 1;

    Bench::Goals goals("bench_scene");
    goals.AtMost("RunUpdate of 2,000 behaviours vs a plain loop",
                 reporter.Ratio("WorldRunUpdate", "PlainUpdateLoop"), 1.3, "x");
    goals.Exactly("allocations in RunUpdate", static_cast<long long>(g_updateAllocations), 0);
    goals.AtLeast("pool Get+Release cheaper than instantiate+start+destroy",
                  reporter.Ratio("InstantiateDestroy", "PoolGetRelease"), 10.0, "x", 1);
    return goals.Finish();
}
