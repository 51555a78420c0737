// bench_nav: the navigation service's figures, measured in one run on one core.
//
//   1. The bake of a 60 × 60 m level with 40 props.
//   2. Frame cost with 1,000 agents chasing a target that circles among the props (every agent
//      is told the target's place once a second, in the same frame, as the game's zombies are):
//      our NavCrowd against dtCrowd::update called directly on the same mesh, with the same
//      agents and parameters (each told with requestMoveTarget).
//   3. Our frame cost at 250, 500, 1,000 and 2,000 agents: mean, 99th percentile and their ratio,
//      beside the direct cost; our own work outside dtCrowd::update (timed by the service) phase by
//      phase; and how dense the crowd gets (DetourCrowd's neighbours per agent, our push-apart
//      pushes per agent), since on one level more agents stand closer together. DetourCrowd's cost
//      per agent rises with density; ours stays flat because hemmed-in agents are made no dearer
//      than free ones (see NavCrowdSettings), so the table of how well each crowd keeps apart
//      shows what that costs in quality.
//
// Every crowd runs three times from the same start; each frame counts its least time (see Repeated).
// Goals: our mean at most 1.2 × the direct one; growth no worse than linear; p99 ≤ 1.6 × mean.
// `bench_nav ours|direct N` runs one crowd alone, for a profiler.

#include "engine/base/Random.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "physics/OneCore.h"

#include <glm/gtc/type_ptr.hpp>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Engine::Nav;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmupFrames = 120;
constexpr int kMeasuredFrames = 600;
constexpr float kRadius = 0.35f;
constexpr float kSpeed = 3.5f;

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

NavGeometry Level() {
    NavGeometry geometry;
    geometry.AddBox({0.0f, -0.5f, 0.0f}, {30.0f, 0.5f, 30.0f});
    for (const Prop& prop : Props()) geometry.AddBox(prop.Center, prop.Half);
    return geometry;
}

glm::vec3 Target(int frame) {
    // Circles at 3 m/s on a 14 m radius, among the props.
    const float t = static_cast<float>(frame) * kDt;
    const float a = t * 3.0f / 14.0f;
    return {std::cos(a) * 14.0f, 0.0f, std::sin(a) * 14.0f};
}

std::vector<glm::vec3> Spawns(const NavMesh& mesh, int count) {
    std::vector<glm::vec3> spawns;
    Engine::Random::Seed(11);
    while (static_cast<int>(spawns.size()) < count) {
        const glm::vec3 p(Engine::Random::Range(-28.0f, 28.0f), 0.0f, Engine::Random::Range(-28.0f, 28.0f));
        if (auto on = mesh.NearestPoint(p, {0.5f, 1.0f, 0.5f})) spawns.push_back(*on);
    }
    return spawns;
}

// How well a crowd keeps apart and how near its target it gets, sampled once a second (untimed),
// so that a cheaper crowd can be seen not to be a worse one.
struct Shape {
    double DeepOverlaps = 0.0;  // pairs closer than 80% of touching, per agent (mean over samples)
    double Closest = 1e9;       // the closest pair seen, as a share of touching
    double ToTarget = 0.0;      // mean metres from the target
    int Samples = 0;

    void Add(const std::vector<glm::vec3>& at, const glm::vec3& target) {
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
        DeepOverlaps = (DeepOverlaps * Samples + deep / n) / (Samples + 1);
        ToTarget = (ToTarget * Samples + toTarget / n) / (Samples + 1);
        ++Samples;
    }
};

struct Figures {
    double Mean = 0.0, P99 = 0.0, Max = 0.0;
    // Ours only: mean microseconds per frame in each phase.
    double Retarget = 0.0;  // the SetDestination calls of the frames that chase
    NavCrowdTimings Phases;
    // Mean neighbours DetourCrowd found per agent (at most 6): how dense the crowd is.
    double Neighbours = 0.0;
    double Pushes = 0.0;   // ours: push-apart pushes per agent and frame
    double Crowded = 0.0;  // ours: share of the agents walking crowded
    Shape Kept;            // how well the crowd kept apart, and how near the target it got

    double OwnWork() const {  // ours, outside dtCrowd::update
        return Retarget + Phases.Plans + Phases.CodeMoved + Phases.Restore + Phases.Separate +
               Phases.Arrivals;
    }
};

double MeanNeighbours(dtCrowd& crowd) {
    double sum = 0.0;
    int agents = 0;
    for (int i = 0; i < crowd.getAgentCount(); ++i) {
        const dtCrowdAgent* ag = crowd.getAgent(i);
        if (!ag->active) continue;
        sum += ag->nneis;
        ++agents;
    }
    return agents ? sum / agents : 0.0;
}

// Mean, 99th percentile and worst of per-frame times.
void Summarise(std::vector<double> us, Figures& out) {
    out.Mean = 0.0;
    for (double v : us) out.Mean += v / static_cast<double>(us.size());
    std::sort(us.begin(), us.end());
    out.P99 = us[static_cast<std::size_t>(us.size() * 0.99)];
    out.Max = us.back();
}

// Times frame(f) over the measured frames into `us`; after(f), untimed, follows each measured one.
Figures Measure(const std::function<void(int)>& frame, const std::function<void(int)>& after,
                std::vector<double>& us) {
    for (int f = 0; f < kWarmupFrames; ++f) frame(f);
    us.clear();
    us.reserve(kMeasuredFrames);
    for (int f = kWarmupFrames; f < kWarmupFrames + kMeasuredFrames; ++f) {
        const auto start = Clock::now();
        frame(f);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        after(f);
    }
    Figures out;
    Summarise(us, out);
    return out;
}

// Runs a crowd kRuns times from the same start. The simulation is deterministic, so frame f does
// the same work in every run; each frame counts the least time it took, so that a burst of some
// other process on the machine is not taken for ours. The other figures come from the fastest run.
constexpr int kRuns = 3;

template <typename Run>
Figures Repeated(Run run) {
    std::vector<std::vector<double>> runs(kRuns);
    Figures best;
    for (int r = 0; r < kRuns; ++r) {
        const Figures f = run(runs[static_cast<std::size_t>(r)]);
        if (r == 0 || f.Mean < best.Mean) best = f;
    }
    std::vector<double> least = runs[0];
    for (const std::vector<double>& us : runs)
        for (std::size_t i = 0; i < least.size(); ++i) least[i] = std::min(least[i], us[i]);
    Summarise(least, best);
    return best;
}

// Our crowd; with `crowdedHandling` off, no agent ever counts as crowded, so DetourCrowd does the
// same work for every agent as when it is called directly and the difference is our layer's own.
Figures OursOnce(const NavMesh& mesh, int count, bool crowdedHandling, std::vector<double>& us) {
    NavCrowdSettings settings{.MaxAgents = count + 16, .MaxAgentRadius = 0.5f};
    if (!crowdedHandling) {
        settings.CrowdedEnter = std::numeric_limits<int>::max();
        settings.CrowdedTakeTurns = false;
    }
    NavCrowd crowd(mesh, settings);
    std::vector<int> agents;
    for (const glm::vec3& p : Spawns(mesh, count))
        agents.push_back(crowd.AddAgent(p, {.Radius = kRadius, .Speed = kSpeed}));
    double retarget = 0.0, lastRetarget = 0.0, neighbours = 0.0;
    NavCrowdTimings sum;
    Shape kept;
    std::vector<glm::vec3> at;
    Figures figures = Measure(
        [&](int f) {
            lastRetarget = 0.0;
            if (f % 60 == 0) {
                const auto start = Clock::now();
                const glm::vec3 target = Target(f);
                for (int agent : agents) crowd.SetDestination(agent, target);
                lastRetarget = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            }
            crowd.Update(kDt);
        },
        [&](int f) {
            retarget += lastRetarget;
            const NavCrowdTimings& t = crowd.LastUpdateTimings();
            sum.Plans += t.Plans;
            sum.CodeMoved += t.CodeMoved;
            sum.Crowd += t.Crowd;
            sum.Restore += t.Restore;
            sum.Separate += t.Separate;
            sum.Arrivals += t.Arrivals;
            sum.Pushes += t.Pushes;
            sum.Crowded += t.Crowded;
            neighbours += MeanNeighbours(crowd.Native());
            if (f % 60 == 59) {
                at.clear();
                for (int agent : agents) at.push_back(crowd.Position(agent));
                kept.Add(at, Target(f));
            }
        },
        us);
    figures.Kept = kept;
    const double n = kMeasuredFrames;
    figures.Retarget = retarget / n;
    figures.Neighbours = neighbours / n;
    figures.Pushes = sum.Pushes / n / count;
    figures.Crowded = sum.Crowded / n / count;
    figures.Phases = {sum.Plans / n,   sum.CodeMoved / n, sum.Crowd / n,
                      sum.Restore / n, sum.Separate / n,  sum.Arrivals / n};
    return figures;
}

Figures Ours(const NavMesh& mesh, int count, bool crowdedHandling = true) {
    return Repeated([&](std::vector<double>& us) { return OursOnce(mesh, count, crowdedHandling, us); });
}

dtCrowd* DirectCrowd(const NavMesh& mesh, int count) {
    // The same settings NavCrowd gives DetourCrowd.
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(count + 16, 0.5f, &mesh.Native());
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
    for (const glm::vec3& p : Spawns(mesh, count)) crowd->addAgent(&p.x, &params);
    return crowd;
}

// dtCrowd::update called directly: `crowds` independent crowds of count / crowds agents each, on the
// same level, all chasing the same target. One crowd is the comparison; several keep the density of
// a small crowd while the memory touched per frame grows with the total.
Figures DirectOnce(const NavMesh& mesh, int count, int crowds, std::vector<double>& us) {
    std::vector<dtCrowd*> all;
    for (int c = 0; c < crowds; ++c) all.push_back(DirectCrowd(mesh, count / crowds));
    double neighbours = 0.0;
    Shape kept;
    std::vector<glm::vec3> at;
    Figures figures = Measure(
        [&](int f) {
            for (dtCrowd* crowd : all) {
                if (f % 60 == 0) {
                    const glm::vec3 target = Target(f);
                    dtPolyRef ref = 0;
                    float nearest[3];
                    mesh.Query().findNearestPoly(&target.x, crowd->getQueryHalfExtents(), crowd->getFilter(0),
                                                 &ref, nearest);
                    for (int agent = 0; agent < crowd->getAgentCount(); ++agent)
                        if (crowd->getAgent(agent)->active) crowd->requestMoveTarget(agent, ref, nearest);
                }
                crowd->update(kDt, nullptr);
            }
        },
        [&](int f) {
            for (dtCrowd* crowd : all) neighbours += MeanNeighbours(*crowd) / static_cast<double>(crowds);
            if (crowds == 1 && f % 60 == 59) {
                at.clear();
                for (int i = 0; i < all[0]->getAgentCount(); ++i)
                    if (all[0]->getAgent(i)->active) at.push_back(glm::make_vec3(all[0]->getAgent(i)->npos));
                kept.Add(at, Target(f));
            }
        },
        us);
    figures.Neighbours = neighbours / kMeasuredFrames;
    figures.Kept = kept;
    for (dtCrowd* crowd : all) dtFreeCrowd(crowd);
    return figures;
}

Figures Direct(const NavMesh& mesh, int count, int crowds = 1) {
    return Repeated([&](std::vector<double>& us) { return DirectOnce(mesh, count, crowds, us); });
}

}  // namespace

int main(int argc, char** argv) {
    const int core = PinToOneCore();
    if (core >= 0)
        std::printf("bench_nav (pinned to core %d)\n", core);
    else
        std::printf("bench_nav (not pinned)\n");

    const NavGeometry level = Level();
    const auto bakeStart = Clock::now();
    const NavMesh mesh = NavMesh::Bake(level, {.AgentRadius = kRadius});
    const double bakeMs = std::chrono::duration<double, std::milli>(Clock::now() - bakeStart).count();
    std::printf("bake: 60 x 60 m, %zu props, %zu triangles -> %d polygons in %.1f ms\n", Props().size(),
                level.TriangleCount(), mesh.PolygonCount(), bakeMs);

    if (argc == 3) {
        // `bench_nav ours|direct N`: one crowd alone, for a profiler.
        const int count = std::atoi(argv[2]);
        const Figures f = std::string(argv[1]) == "direct" ? Direct(mesh, count) : Ours(mesh, count);
        std::printf(
            "%s, %d agents: mean %.1f us, p99 %.1f us, dtCrowd %.1f us, push-apart %.1f us, crowded %.0f%%, "
            "neighbours %.2f\n"
            "  kept apart: %.3f deep overlaps per agent, closest pair %.2f of touching; %.1f m from the "
            "target\n",
            argv[1], count, f.Mean, f.P99, f.Phases.Crowd, f.Phases.Separate, f.Crowded * 100.0, f.Neighbours,
            f.Kept.DeepOverlaps, f.Kept.Closest, f.Kept.ToTarget);
        return 0;
    }

    const Figures direct = Direct(mesh, 1000);
    const Figures ours = Ours(mesh, 1000);
    const Figures plain = Ours(mesh, 1000, false);
    std::printf("\n1,000 agents chasing a moving target, per frame (%d frames):\n", kMeasuredFrames);
    std::printf("  %-36s mean %8.1f us   p99 %8.1f us   max %8.1f us\n", "dtCrowd::update directly",
                direct.Mean, direct.P99, direct.Max);
    std::printf("  %-36s mean %8.1f us   p99 %8.1f us   max %8.1f us\n", "NavCrowd (ours)", ours.Mean,
                ours.P99, ours.Max);
    std::printf("  %-36s mean %8.1f us   p99 %8.1f us   max %8.1f us\n", "NavCrowd, crowded handling off",
                plain.Mean, plain.P99, plain.Max);
    std::printf("  ours / direct (mean): %.2fx   (goal <= 1.20x)\n", ours.Mean / direct.Mean);
    std::printf(
        "  ours with crowded handling off / direct (mean): %.2fx   (the same DetourCrowd work: our layer's "
        "overhead)\n",
        plain.Mean / direct.Mean);

    std::printf("\nscaling (ours; direct is dtCrowd::update alone on the same agents):\n");
    std::printf("  %8s %10s %10s %9s %12s %12s %12s %12s %11s\n", "agents", "mean us", "p99 us", "p99/mean",
                "ours us/ag", "direct us/ag", "own us/ag", "ours-direct", "neighbours");
    const int counts[] = {250, 500, 1000, 2000};
    std::vector<Figures> oursAt, directAt;
    double worstTail = 0.0;
    for (int count : counts) {
        const Figures f = count == 1000 ? ours : Ours(mesh, count);
        const Figures d = count == 1000 ? direct : Direct(mesh, count);
        std::printf("  %8d %10.1f %10.1f %9.2f %12.3f %12.3f %12.3f %12.3f %11.2f\n", count, f.Mean, f.P99,
                    f.P99 / f.Mean, f.Mean / count, d.Mean / count, f.OwnWork() / count,
                    (f.Mean - d.Mean) / count, f.Neighbours);
        worstTail = std::max(worstTail, f.P99 / f.Mean);
        oursAt.push_back(f);
        directAt.push_back(d);
    }
    std::printf(
        "  (own: our work outside dtCrowd::update, timed inside the service; neighbours: the mean\n"
        "   DetourCrowd found per agent, at most 6, which rises with density on the fixed level)\n");

    std::printf("\nwhere our frame goes, mean us per agent:\n");
    std::printf("  %8s %9s %9s %9s %9s %9s %9s %9s %8s\n", "agents", "retarget", "plans", "hold", "dtCrowd",
                "restore", "push-apart", "arrivals", "pushes");
    for (std::size_t i = 0; i < 4; ++i) {
        const Figures& f = oursAt[i];
        const double n = counts[i];
        std::printf("  %8d %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %8.2f\n", counts[i], f.Retarget / n,
                    f.Phases.Plans / n, f.Phases.CodeMoved / n, f.Phases.Crowd / n, f.Phases.Restore / n,
                    f.Phases.Separate / n, f.Phases.Arrivals / n, f.Pushes);
    }
    std::printf(
        "  (pushes: push-apart pushes per agent and frame over its rounds, from overlaps left by dtCrowd)\n");

    std::printf(
        "\nhow the crowd keeps apart (sampled once a second; deep: pairs closer than 80%% of touching):\n");
    std::printf("  %8s %9s %12s %12s %12s %12s %12s %12s\n", "agents", "crowded", "deep/ag ours",
                "deep/ag dir", "closest ours", "closest dir", "to target ou", "to target di");
    for (std::size_t i = 0; i < 4; ++i) {
        const Shape& o = oursAt[i].Kept;
        const Shape& d = directAt[i].Kept;
        std::printf("  %8d %8.0f%% %12.3f %12.3f %12.2f %12.2f %11.1fm %11.1fm\n", counts[i],
                    oursAt[i].Crowded * 100.0, o.DeepOverlaps, d.DeepOverlaps, o.Closest, d.Closest,
                    o.ToTarget, d.ToTarget);
    }
    std::printf(
        "  (crowded: our agents hemmed in by others, which skip avoidance and take turns at dtCrowd's "
        "step)\n");

    // Density or size? The same 2,000 agents as 8 crowds of 250: the density of 250, the memory of 2,000.
    const Figures split = Direct(mesh, 2000, 8);
    std::printf(
        "\ndtCrowd::update directly, 2,000 agents as 8 independent crowds of 250 (density of 250):\n"
        "  %.3f us per agent (one crowd of 250: %.3f, one of 2,000: %.3f); neighbours %.2f\n",
        split.Mean / 2000, directAt[0].Mean / counts[0], directAt[3].Mean / counts[3], split.Neighbours);

    // Growth of the per-agent cost from the smallest crowd to the largest: 0% is linear.
    auto growth = [&](auto cost) { return (cost(3) / counts[3]) / (cost(0) / counts[0]) * 100.0 - 100.0; };
    const double oursGrowth = growth([&](std::size_t i) { return oursAt[i].Mean; });
    const double directGrowth = growth([&](std::size_t i) { return directAt[i].Mean; });
    const double ownGrowth = growth([&](std::size_t i) { return oursAt[i].OwnWork(); });
    std::printf("\nsummary:\n");
    std::printf("  ours / direct at 1,000 agents (mean): %.2fx (goal: <= 1.20x) %s\n",
                ours.Mean / direct.Mean, ours.Mean / direct.Mean <= 1.2 ? "met" : "NOT MET");
    std::printf("  the same with our crowded handling off: %.2fx (goal: <= 1.20x) %s\n",
                plain.Mean / direct.Mean, plain.Mean / direct.Mean <= 1.2 ? "met" : "NOT MET");
    std::printf(
        "  kept apart at 1,000 agents, pairs closer than 80%% of touching per agent: ours %.3f, crowded "
        "handling off %.3f, direct %.3f\n",
        ours.Kept.DeepOverlaps, plain.Kept.DeepOverlaps, direct.Kept.DeepOverlaps);
    std::printf("  crowd scaling: per-agent cost 250->2000: %+.0f%% (goal: no worse than linear) %s\n",
                oursGrowth, oursGrowth <= 10.0 ? "met (within 10%)" : "NOT MET");
    std::printf("  dtCrowd::update used directly, per-agent cost 250->2000: %+.0f%%\n", directGrowth);
    std::printf("  our own work outside dtCrowd::update, per agent 250->2000: %.3f -> %.3f us (%+.0f%%)\n",
                oursAt[0].OwnWork() / counts[0], oursAt[3].OwnWork() / counts[3], ownGrowth);
    std::printf("  ours minus direct, per agent: %.3f us at 250, %.3f us at 2000\n",
                (oursAt[0].Mean - directAt[0].Mean) / counts[0],
                (oursAt[3].Mean - directAt[3].Mean) / counts[3]);
    std::printf(
        "  dtCrowd::update directly, 8 crowds of 250 against one of 250, per agent: %+.0f%% (same density, "
        "8x the memory)\n",
        (split.Mean / 2000) / (directAt[0].Mean / counts[0]) * 100.0 - 100.0);
    std::printf(
        "  density on the fixed level, 250->2000: neighbours per agent %.2f -> %.2f, push-apart pushes"
        " per agent %.2f -> %.2f\n",
        oursAt[0].Neighbours, oursAt[3].Neighbours, oursAt[0].Pushes, oursAt[3].Pushes);
    std::printf("  worst p99 / mean: %.2f (goal: <= 1.6) %s\n", worstTail,
                worstTail <= 1.6 ? "met" : "NOT MET");
    return 0;
}
