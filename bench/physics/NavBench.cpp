// bench_nav: the navigation service's figures, measured in one run on one core.
//
//   1. The bake of a 60 × 60 m level with 40 props.
//   2. 1,000 agents chasing a target that circles among the props (every agent is told the
//      target's place once a second, in the same frame, as the game's zombies are), per frame:
//      - dtCrowd::update called directly on the same mesh, agents and parameters (each agent
//        told with requestMoveTarget): the baseline;
//      - our NavCrowd set to ask DetourCrowd for exactly the baseline's work (every destination
//        planned anew in the frame it is given, no agent ever arriving or crowded, no push-apart
//        pass): the overhead of our layer alone. That the work is the same is checked: every
//        agent must end where the baseline's does, to the bit;
//      - our NavCrowd as the game runs it, against the same with the crowded handling off: what
//        the crowded handling saves, printed beside how well each crowd chases and keeps apart
//        (pairs overlapping, agents arrived, distance to the target over time), so that a saving
//        is never bought with a worse chase.
//   3. Growth with the crowd at constant density: 250, 500, 1,000 and 2,000 agents as 1, 2, 4
//      and 8 copies of the level side by side (each with its own 250 agents and target) on one
//      mesh, in one crowd; mean, 99th percentile and their ratio, ours and direct.
//
// Every figure is over ordinary runs: each workload runs kRuns times (the workloads taking turns,
// so all see the same machine) and every frame of every run counts. Frame costs are the CPU time
// of the benchmark's thread, so that time spent preempted by other work on the machine is not
// taken for ours (the phase times inside NavCrowd are wall time).
// Goals: overhead at most 1.2 × the direct cost; growth no worse than linear; p99 ≤ 1.6 × mean.
// `bench_nav ours|direct N [copies]` runs N agents on each of `copies` levels alone, for a profiler.

#include "engine/base/Random.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "support/CpuClock.h"
#include "support/Goals.h"
#include "support/OneCore.h"
#include "support/Stats.h"

#include <glm/gtc/type_ptr.hpp>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Engine::Nav;

namespace {

// Frame costs are CPU time of this thread (see support/CpuClock.h).
using Clock = Bench::ThreadCpuClock;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmupFrames = 120;
constexpr int kMeasuredFrames = 600;
constexpr int kRuns = 3;
constexpr float kRadius = 0.35f;
constexpr float kSpeed = 3.5f;
constexpr float kTilePitch = 64.0f;  // copies of the level 4 m apart: each its own island
constexpr int kPerTile = 250;        // agents per copy in the growth workload

double Micros(Clock::time_point from) {
    return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
}

struct Prop {
    glm::vec3 Center, Half;
};

std::vector<Prop> Props() {
    std::vector<Prop> props;
    Engine::Random::Seed(7);
    while (props.size() < 40) {
        const glm::vec3 c(Engine::Random::Range(-26.0f, 26.0f), 0.75f, Engine::Random::Range(-26.0f, 26.0f));
        if (glm::length(glm::vec2(c.x, c.z)) < 6.0f)
            continue;  // keep the middle open for the crowd's spawn area
        props.push_back({c, {Engine::Random::Range(0.5f, 1.6f), 0.75f, Engine::Random::Range(0.5f, 1.6f)}});
    }
    return props;
}

glm::vec3 TileOrigin(int tile) { return {static_cast<float>(tile) * kTilePitch, 0.0f, 0.0f}; }

// `tiles` copies of the 60 × 60 m level with its props, in a row.
NavGeometry Level(int tiles) {
    NavGeometry geometry;
    const std::vector<Prop> props = Props();
    for (int t = 0; t < tiles; ++t) {
        const glm::vec3 o = TileOrigin(t);
        geometry.AddBox(o + glm::vec3(0.0f, -0.5f, 0.0f), {30.0f, 0.5f, 30.0f});
        for (const Prop& prop : props) geometry.AddBox(o + prop.Center, prop.Half);
    }
    return geometry;
}

glm::vec3 Target(int frame, int tile) {
    // Circles at 3 m/s on a 14 m radius, among the props.
    const float t = static_cast<float>(frame) * kDt;
    const float a = t * 3.0f / 14.0f;
    return TileOrigin(tile) + glm::vec3(std::cos(a) * 14.0f, 0.0f, std::sin(a) * 14.0f);
}

// The agents: `perTile` on each copy, the same places on every copy.
struct Layout {
    int Tiles = 1;
    int PerTile = 1000;
    int Count() const { return Tiles * PerTile; }
    int TileOf(int agent) const { return agent / PerTile; }
};

std::vector<glm::vec3> Spawns(const NavMesh& mesh, const Layout& layout) {
    std::vector<glm::vec3> spawns;
    for (int t = 0; t < layout.Tiles; ++t) {
        Engine::Random::Seed(11);
        const glm::vec3 o = TileOrigin(t);
        int placed = 0;
        while (placed < layout.PerTile) {
            const glm::vec3 p = o + glm::vec3(Engine::Random::Range(-28.0f, 28.0f), 0.0f,
                                              Engine::Random::Range(-28.0f, 28.0f));
            if (auto on = mesh.NearestPoint(p, {0.5f, 1.0f, 0.5f})) {
                spawns.push_back(*on);
                ++placed;
            }
        }
    }
    return spawns;
}

// How well a crowd chases and keeps apart, sampled once a second (untimed).
struct Chase {
    std::vector<double> Deep;      // per sample: pairs closer than 80 % of touching, per agent
    std::vector<double> Arrived;   // per sample: share of agents arrived (ours only)
    std::vector<double> ToTarget;  // per sample: mean metres from the target
    double Closest = 1e9;          // the closest pair seen, as a share of touching

    void Add(const std::vector<glm::vec3>& at, const glm::vec3& target, int arrived) {
        int deep = 0;
        double toTarget = 0.0;
        for (std::size_t i = 0; i < at.size(); ++i) {
            toTarget += glm::length(glm::vec2(at[i].x - target.x, at[i].z - target.z));
            for (std::size_t j = 0; j < i; ++j) {
                const double d =
                    glm::length(glm::vec2(at[i].x - at[j].x, at[i].z - at[j].z)) / (2.0 * kRadius);
                Closest = std::min(Closest, d);
                deep += d < 0.8;
            }
        }
        const double n = static_cast<double>(at.size());
        Deep.push_back(deep / n);
        Arrived.push_back(arrived / n);
        ToTarget.push_back(toTarget / n);
    }
    static double Mean(const std::vector<double>& v) { return Bench::Summarise(v).Mean; }
};

// What one workload gave over all its runs.
struct Result {
    std::vector<double> Frames;  // microseconds, every measured frame of every run
    NavCrowdTimings Phases;      // ours: summed over every measured frame
    double Retarget = 0.0;       // ours: SetDestination calls, summed
    int CrowdedFrames = 0;       // ours: agents walking crowded, summed over frames
    Chase Quality;               // the first run's (the simulation is deterministic)
    std::vector<glm::vec3> End;  // where every agent stood after the first run
    Bench::Summary Summary() const { return Bench::Summarise(Frames); }
};

// Times frame(f) over the measured frames into `out`; after(f), untimed, follows each measured one.
void Measure(const std::function<void(int)>& frame, const std::function<void(int)>& after, Result& out) {
    for (int f = 0; f < kWarmupFrames; ++f) frame(f);
    for (int f = kWarmupFrames; f < kWarmupFrames + kMeasuredFrames; ++f) {
        const auto start = Clock::now();
        frame(f);
        out.Frames.push_back(Micros(start));
        after(f);
    }
}

NavCrowdSettings Defaults(int count) { return {.MaxAgents = count + 16, .MaxAgentRadius = 0.5f}; }

// The crowded handling off: DetourCrowd steers every agent with full avoidance.
NavCrowdSettings CrowdedOff(int count) {
    NavCrowdSettings s = Defaults(count);
    s.CrowdedEnter = std::numeric_limits<int>::max();
    s.CrowdedTakeTurns = false;
    return s;
}

// Asks DetourCrowd for exactly what the direct baseline asks of it: every destination planned
// anew, all in the update after it is given (as requestMoveTarget before dtCrowd::update), no agent
// ever arriving (arrived agents would stop steering), none crowded, no push-apart pass moving
// agents between DetourCrowd's steps.
NavCrowdSettings DirectsWork(int count) {
    NavCrowdSettings s = CrowdedOff(count);
    s.RetargetDistance = -1.0f;
    s.MinReplansPerUpdate = count + 16;
    s.StoppingDistance = -1e6f;
    s.ArrivalSpread = -1.0f;
    s.PushApartRounds = 0;
    return s;
}

void RunOurs(const NavMesh& mesh, const Layout& layout, const NavCrowdSettings& settings, bool first,
             bool sampleQuality, Result& out) {
    NavCrowd crowd(mesh, settings);
    std::vector<int> agents;
    for (const glm::vec3& p : Spawns(mesh, layout))
        agents.push_back(crowd.AddAgent(p, {.Radius = kRadius, .Speed = kSpeed}));
    double retarget = 0.0;
    std::vector<glm::vec3> at;
    Measure(
        [&](int f) {
            retarget = 0.0;
            if (f % 60 == 0) {
                const auto start = Clock::now();
                for (std::size_t i = 0; i < agents.size(); ++i)
                    crowd.SetDestination(agents[i], Target(f, layout.TileOf(static_cast<int>(i))));
                retarget = Micros(start);
            }
            crowd.Update(kDt);
        },
        [&](int f) {
            out.Retarget += retarget;
            const NavCrowdTimings& t = crowd.LastUpdateTimings();
            out.Phases.Plans += t.Plans;
            out.Phases.CodeMoved += t.CodeMoved;
            out.Phases.Crowd += t.Crowd;
            out.Phases.Restore += t.Restore;
            out.Phases.Separate += t.Separate;
            out.Phases.Arrivals += t.Arrivals;
            out.Phases.Pushes += t.Pushes;
            out.CrowdedFrames += t.Crowded;
            if (first && sampleQuality && f % 60 == 59) {
                at.clear();
                int arrived = 0;
                for (int agent : agents) {
                    at.push_back(crowd.Position(agent));
                    arrived += crowd.HasArrived(agent);
                }
                out.Quality.Add(at, Target(f, 0), arrived);
            }
        },
        out);
    if (first)
        for (int agent : agents) out.End.push_back(crowd.Position(agent));
}

dtCrowd* DirectCrowd(const NavMesh& mesh, const Layout& layout) {
    // The same settings NavCrowd gives DetourCrowd.
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(layout.Count() + 16, 0.5f, &mesh.Native());
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    const NavCrowdSettings defaults;
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = static_cast<unsigned char>(defaults.AvoidanceDivisions);
    avoidance.adaptiveRings = static_cast<unsigned char>(defaults.AvoidanceRings);
    avoidance.adaptiveDepth = static_cast<unsigned char>(defaults.AvoidanceDepth);
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    crowd->getEditableFilter(0)->setIncludeFlags(mesh.Filter().getIncludeFlags());
    dtCrowdAgentParams params{};
    params.radius = kRadius;
    params.height = 1.8f;
    params.maxAcceleration = 16.0f;
    params.maxSpeed = kSpeed;
    params.collisionQueryRange = kRadius * 3.0f;
    params.pathOptimizationRange = kRadius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    for (const glm::vec3& p : Spawns(mesh, layout)) crowd->addAgent(&p.x, &params);
    return crowd;
}

void RunDirect(const NavMesh& mesh, const Layout& layout, bool first, bool sampleQuality, Result& out) {
    dtCrowd* crowd = DirectCrowd(mesh, layout);
    std::vector<glm::vec3> at;
    std::vector<dtPolyRef> refs(static_cast<std::size_t>(layout.Tiles));
    std::vector<glm::vec3> nearest(static_cast<std::size_t>(layout.Tiles));
    Measure(
        [&](int f) {
            if (f % 60 == 0) {
                for (int t = 0; t < layout.Tiles; ++t) {
                    const glm::vec3 target = Target(f, t);
                    mesh.Query().findNearestPoly(&target.x, crowd->getQueryHalfExtents(), crowd->getFilter(0),
                                                 &refs[static_cast<std::size_t>(t)],
                                                 &nearest[static_cast<std::size_t>(t)].x);
                }
                for (int agent = 0; agent < crowd->getAgentCount(); ++agent) {
                    const auto t = static_cast<std::size_t>(layout.TileOf(agent));
                    if (crowd->getAgent(agent)->active)
                        crowd->requestMoveTarget(agent, refs[t], &nearest[t].x);
                }
            }
            crowd->update(kDt, nullptr);
        },
        [&](int f) {
            if (first && sampleQuality && f % 60 == 59) {
                at.clear();
                for (int i = 0; i < crowd->getAgentCount(); ++i)
                    if (crowd->getAgent(i)->active) at.push_back(glm::make_vec3(crowd->getAgent(i)->npos));
                out.Quality.Add(at, Target(f, 0), 0);
            }
        },
        out);
    if (first)
        for (int i = 0; i < crowd->getAgentCount(); ++i)
            if (crowd->getAgent(i)->active) out.End.push_back(glm::make_vec3(crowd->getAgent(i)->npos));
    dtFreeCrowd(crowd);
}

// Agents whose places differ between two runs' ends (all of them when the counts differ).
int Differing(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    if (a.size() != b.size()) return static_cast<int>(std::max(a.size(), b.size()));
    int differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differ += std::memcmp(&a[i], &b[i], sizeof(glm::vec3)) != 0;
    return differ;
}

void PrintRow(const char* name, const Result& r) {
    const Bench::Summary s = r.Summary();
    std::printf("  %-44s mean %8.1f us   p99 %8.1f us   p99/mean %5.2f   (%zu frames)\n", name, s.Mean, s.P99,
                s.P99 / s.Mean, s.Count);
}

void PrintChase(const char* name, const Chase& c, bool arrivals) {
    std::printf("  %-30s %9.3f %8.2f", name, Chase::Mean(c.Deep), c.Closest);
    if (arrivals)
        std::printf(" %8.0f%%", 100.0 * Chase::Mean(c.Arrived));
    else
        std::printf(" %9s", "-");
    std::printf("  ");
    for (std::size_t i = 1; i < c.ToTarget.size(); i += 2) std::printf(" %5.1f", c.ToTarget[i]);
    std::printf("   mean %.1f m\n", Chase::Mean(c.ToTarget));
}

// One workload alone, for a profiler: `count` agents on each of `copies` copies of the level.
int Alone(const char* which, int count, int copies) {
    const NavMesh mesh = NavMesh::Bake(Level(copies), {.AgentRadius = kRadius});
    const Layout layout{copies, count};
    Result r;
    if (std::string(which) == "direct")
        RunDirect(mesh, layout, true, false, r);
    else
        RunOurs(mesh, layout, Defaults(layout.Count()), true, false, r);
    PrintRow(which, r);
    const double agentFrames = static_cast<double>(layout.Count()) * kMeasuredFrames;
    std::printf("  %.3f us per agent; dtCrowd::update %.3f, push-apart %.3f (ours)\n",
                r.Summary().Mean / layout.Count(), r.Phases.Crowd / agentFrames,
                r.Phases.Separate / agentFrames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("bench_nav: %s\n", Bench::Describe(Bench::PinToOneCore()).c_str());
    Bench::Goals goals("bench_nav");

    const NavGeometry level = Level(1);
    const auto bakeStart = Clock::now();
    const NavMesh mesh = NavMesh::Bake(level, {.AgentRadius = kRadius});
    std::printf("bake: 60 x 60 m, %zu props, %zu triangles -> %d polygons in %.1f ms\n", Props().size(),
                level.TriangleCount(), mesh.PolygonCount(), Micros(bakeStart) / 1000.0);
    if (argc == 3 || argc == 4) return Alone(argv[1], std::atoi(argv[2]), argc == 4 ? std::atoi(argv[3]) : 1);

    // Growth at constant density: 1, 2, 4 and 8 copies of the level, 250 agents on each.
    const int tiles[] = {1, 2, 4, 8};
    std::vector<NavMesh> tiled;
    for (int t : tiles) tiled.push_back(NavMesh::Bake(Level(t), {.AgentRadius = kRadius}));

    const Layout thousand{1, 1000};
    Result direct, exact, off, ours;
    std::vector<Result> oursAt(4), directAt(4);
    for (int run = 0; run < kRuns; ++run) {
        const bool first = run == 0;
        RunDirect(mesh, thousand, first, true, direct);
        RunOurs(mesh, thousand, DirectsWork(1000), first, false, exact);
        RunOurs(mesh, thousand, CrowdedOff(1000), first, true, off);
        RunOurs(mesh, thousand, Defaults(1000), first, true, ours);
        for (std::size_t i = 0; i < 4; ++i) {
            const Layout layout{tiles[i], kPerTile};
            RunOurs(tiled[i], layout, Defaults(layout.Count()), first, false, oursAt[i]);
            RunDirect(tiled[i], layout, first, false, directAt[i]);
        }
    }

    const double n = 1000.0 * kMeasuredFrames * kRuns;  // agent-frames of the 1,000-agent workload
    std::printf(
        "\n1,000 agents chasing a moving target, per frame (%d runs of %d frames; figures, no goal but the "
        "overhead's):\n",
        kRuns, kMeasuredFrames);
    PrintRow("dtCrowd::update directly", direct);
    PrintRow("NavCrowd asking for the direct work", exact);
    PrintRow("NavCrowd, crowded handling off", off);
    PrintRow("NavCrowd (ours, as the game runs it)", ours);
    const int differ = Differing(exact.End, direct.End);
    const double overhead = exact.Summary().Mean / direct.Summary().Mean;
    std::printf(
        "  overhead: ours asking for the direct work / direct: %.2fx (goal <= 1.20x); agents ending "
        "elsewhere than the direct ones: %d of 1000\n",
        overhead, differ);
    std::printf("  (its dtCrowd::update alone: %.3f us per agent, direct's whole frame %.3f)\n",
                exact.Phases.Crowd / n, direct.Summary().Mean / 1000.0);
    const double saving = ours.Summary().Mean / off.Summary().Mean;
    std::printf(
        "  crowded handling: ours / ours with it off: %.2fx; ours / direct: %.2fx (figures, no goal)\n",
        saving, ours.Summary().Mean / direct.Summary().Mean);

    std::printf(
        "\nhow each chases and keeps apart (once a second; deep: pairs closer than 80%% of touching; "
        "figures, no "
        "goal):\n");
    std::printf("  %-30s %9s %8s %9s   metres to the target after 2, 4, ... 10 s measured\n", "", "deep/ag",
                "closest", "arrived");
    PrintChase("NavCrowd (ours)", ours.Quality, true);
    PrintChase("NavCrowd, crowded handling off", off.Quality, true);
    PrintChase("dtCrowd::update directly", direct.Quality, false);
    std::printf(
        "  (arrived: our agents stopped at the target or against ones that did; crowded agents, ours: "
        "%.0f%%)\n",
        100.0 * ours.CrowdedFrames / n);

    std::printf("\nwhere our frame goes at 1,000 agents, mean us per agent (figures, no goal):\n");
    std::printf("  %-32s %9s %9s %9s %9s %9s %10s %9s\n", "", "retarget", "plans", "hold", "dtCrowd",
                "restore", "push-apart", "arrivals");
    for (const auto& [name, r] : {std::pair<const char*, const Result*>{"ours", &ours},
                                  {"crowded handling off", &off},
                                  {"asking for the direct work", &exact}})
        std::printf("  %-32s %9.3f %9.3f %9.3f %9.3f %9.3f %10.3f %9.3f\n", name, r->Retarget / n,
                    r->Phases.Plans / n, r->Phases.CodeMoved / n, r->Phases.Crowd / n, r->Phases.Restore / n,
                    r->Phases.Separate / n, r->Phases.Arrivals / n);

    std::printf(
        "\ngrowth at constant density (copies of the level, %d agents and a target on each; goals: growth <= "
        "15 %%, "
        "worst p99/mean <= 1.6; the rest: figures, no goal):\n",
        kPerTile);
    std::printf("  %8s %6s %10s %10s %9s %11s %11s %11s %13s %13s\n", "agents", "copies", "mean us", "p99 us",
                "p99/mean", "ours us/ag", "dtCrowd/ag", "push-ap/ag", "direct us/ag", "direct p99/m");
    double worstTail = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Bench::Summary o = oursAt[i].Summary(), d = directAt[i].Summary();
        const int count = tiles[i] * kPerTile;
        const double agentFrames = static_cast<double>(count) * kMeasuredFrames * kRuns;
        std::printf("  %8d %6d %10.1f %10.1f %9.2f %11.3f %11.3f %11.3f %13.3f %13.2f\n", count, tiles[i],
                    o.Mean, o.P99, o.P99 / o.Mean, o.Mean / count, oursAt[i].Phases.Crowd / agentFrames,
                    oursAt[i].Phases.Separate / agentFrames, d.Mean / count, d.P99 / d.Mean);
        worstTail = std::max(worstTail, o.P99 / o.Mean);
    }
    auto growth = [&](const std::vector<Result>& at) {
        return (at[3].Summary().Mean / (8.0 * kPerTile)) / (at[0].Summary().Mean / kPerTile) * 100.0 - 100.0;
    };
    std::printf("  per-agent cost 250 -> 2,000: ours %+.0f%%, direct %+.0f%%\n", growth(oursAt),
                growth(directAt));

    goals.AtMost("overhead: ours asking for the direct work vs direct, 1,000 agents", overhead, 1.2, "x");
    goals.Exactly("overhead row: agents not ending where the direct ones do", differ, 0);
    // No worse than linear: a pass over pairs would show here as hundreds of per cent. What does
    // grow, about 3.5 % a doubling and mostly inside dtCrowd::update itself, is the larger mesh
    // and working set of eight copies side by side; 15 % is the bound the zombies' own per-unit
    // cost has (bench_enemies) over the same 250 to 2,000.
    goals.AtMost("growth of the per-agent cost 250 -> 2,000 at constant density", growth(oursAt), 15.0, " %",
                 0);
    goals.AtMost("worst p99 / mean, 250 to 2,000 agents", worstTail, 1.6, "x");
    return goals.Finish();
}
