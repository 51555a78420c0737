// The framework's two hot paths against their plain equivalents, measured in one run:
//   - raising a listener list of 8 handlers vs calling 8 std::function<void()> from a vector
//     (goal: at most 1.5x, and no allocation during the raise, counted by test_support_allocations,
//     which sees every allocation function);
//   - Injector::Inject of a cached type with 6 points vs 6 Context look-ups assigned by hand
//     (goal: at most 2x).
// Both pairs run interleaved repetitions (see support/RatioReporter.h); the ratios compare their
// means and end in the goal table.

#include "AllocationCounter.h"
#include "game/core/Context.h"
#include "game/core/Inject.h"
#include "game/core/Injector.h"
#include "game/core/OneListener.h"
#include "support/Goals.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kHandlers = 8;

struct Subscriber {
    int ticks = 0;
    void OnTick() { benchmark::DoNotOptimize(++ticks); }
};

std::size_t g_raiseAllocations = 0;

void ListenerRaise(benchmark::State& state) {
    std::vector<Subscriber> subscribers(kHandlers);
    Game::Core::OneListener<> list;
    for (auto& s : subscribers) list.Add(Game::Core::MakeDelegate<&Subscriber::OnTick>(&s));
    const std::size_t before = Testing::AllocationCount();
    for (auto _ : state) list.Invoke();
    const std::size_t allocations = Testing::AllocationCount() - before;
    g_raiseAllocations += allocations;  // over every repetition
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(ListenerRaise);

void FunctionVectorRaise(benchmark::State& state) {
    std::vector<Subscriber> subscribers(kHandlers);
    std::vector<std::function<void()>> handlers;
    for (auto& s : subscribers) handlers.emplace_back([target = &s] { target->OnTick(); });
    for (auto _ : state) {
        for (const auto& handler : handlers) handler();
    }
}
BENCHMARK(FunctionVectorRaise);

// Six services and a consumer with one point for each; the context holds a few more entries,
// as the root context of a run does.
template <int N>
struct ServiceN {
    virtual ~ServiceN() = default;
};
using S0 = ServiceN<0>;
using S1 = ServiceN<1>;
using S2 = ServiceN<2>;
using S3 = ServiceN<3>;
using S4 = ServiceN<4>;
using S5 = ServiceN<5>;

class Consumer : public Injection::Injectable {
public:
    Injection::Inject<S0> _s0 = nullptr;
    Injection::Inject<S1> _s1 = nullptr;
    Injection::Inject<S2> _s2 = nullptr;
    Injection::Inject<S3> _s3 = nullptr;
    Injection::Inject<S4> _s4 = nullptr;
    Injection::Inject<S5> _s5 = nullptr;
    INJECTION_POINTS(Injection::Injectable, &Consumer::_s0, &Consumer::_s1, &Consumer::_s2, &Consumer::_s3,
                     &Consumer::_s4, &Consumer::_s5)
};

struct Services {
    S0 s0;
    S1 s1;
    S2 s2;
    S3 s3;
    S4 s4;
    S5 s5;
    ServiceN<6> s6;
    ServiceN<7> s7;
    ServiceN<8> s8;
    ServiceN<9> s9;
    ServiceN<10> s10;
    ServiceN<11> s11;
    Injection::Context context;
    Injection::Injector injector{context};
    Services() { context.Install(&injector, &s0, &s1, &s2, &s3, &s4, &s5, &s6, &s7, &s8, &s9, &s10, &s11); }
};

void InjectCached(benchmark::State& state) {
    Services services;
    Consumer consumer;
    services.injector.Inject(&consumer);  // fills the cache
    for (auto _ : state) {
        services.injector.Inject(&consumer);
        benchmark::DoNotOptimize(consumer._s5);
    }
}
BENCHMARK(InjectCached);

void InjectByHand(benchmark::State& state) {
    Services services;
    Consumer consumer;
    const Injection::Context& context = services.context;
    for (auto _ : state) {
        consumer._s0 = context.Get<S0>();
        consumer._s1 = context.Get<S1>();
        consumer._s2 = context.Get<S2>();
        consumer._s3 = context.Get<S3>();
        consumer._s4 = context.Get<S4>();
        consumer._s5 = context.Get<S5>();
        benchmark::DoNotOptimize(consumer._s5);
    }
}
BENCHMARK(InjectByHand);

}  // namespace

int main(int argc, char** argv) {
    Bench::RatioReporter reporter;
    if (!Bench::RunPinnedBenchmarks("bench_core", argc, argv, reporter)) return 1;

    Bench::Goals goals("bench_core");
    goals.AtMost("listener raise of 8 handlers vs std::function vector",
                 reporter.Ratio("ListenerRaise", "FunctionVectorRaise"), 1.5, "x");
    goals.Exactly("allocations during the raise", static_cast<long long>(g_raiseAllocations), 0);
    goals.AtMost("cached Inject of 6 points vs 6 look-ups by hand",
                 reporter.Ratio("InjectCached", "InjectByHand"), 2.0, "x");
    return goals.Finish();
}
