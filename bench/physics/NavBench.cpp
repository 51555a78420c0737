// bench_nav: the navigation service's figures, measured in one run on one core.
//
//   1. The bake of a 60 × 60 m level with 40 props.
//   2. Frame cost with 1,000 agents chasing a target that circles among the props (every agent
//      is told the target's place once a second, in the same frame, as the game's zombies are):
//      our NavCrowd against dtCrowd::update called directly on the same mesh, with the same
//      agents and parameters (each told with requestMoveTarget).
//   3. Our frame cost at 250, 500, 1,000 and 2,000 agents: mean, 99th percentile and their ratio.
//
// Goals: our mean at most 1.2 × the direct one; growth no worse than linear; p99 ≤ 1.6 × mean.

#include "engine/base/Random.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <sched.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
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

struct Figures {
    double Mean = 0.0, P99 = 0.0, Max = 0.0;
};

Figures Measure(const std::function<void(int)>& frame) {
    for (int f = 0; f < kWarmupFrames; ++f) frame(f);
    std::vector<double> us;
    us.reserve(kMeasuredFrames);
    for (int f = kWarmupFrames; f < kWarmupFrames + kMeasuredFrames; ++f) {
        const auto start = Clock::now();
        frame(f);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Figures out;
    for (double v : us) out.Mean += v / static_cast<double>(us.size());
    std::sort(us.begin(), us.end());
    out.P99 = us[static_cast<std::size_t>(us.size() * 0.99)];
    out.Max = us.back();
    return out;
}

Figures Ours(const NavMesh& mesh, int count) {
    NavCrowd crowd(mesh, {.MaxAgents = count + 16, .MaxAgentRadius = 0.5f});
    std::vector<int> agents;
    for (const glm::vec3& p : Spawns(mesh, count))
        agents.push_back(crowd.AddAgent(p, {.Radius = kRadius, .Speed = kSpeed}));
    return Measure([&](int f) {
        if (f % 60 == 0) {
            const glm::vec3 target = Target(f);
            for (int agent : agents) crowd.SetDestination(agent, target);
        }
        crowd.Update(kDt);
    });
}

Figures Direct(const NavMesh& mesh, int count) {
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
    std::vector<int> agents;
    for (const glm::vec3& p : Spawns(mesh, count)) agents.push_back(crowd->addAgent(&p.x, &params));
    const Figures figures = Measure([&](int f) {
        if (f % 60 == 0) {
            const glm::vec3 target = Target(f);
            dtPolyRef ref = 0;
            float nearest[3];
            mesh.Query().findNearestPoly(&target.x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref,
                                         nearest);
            for (int agent : agents) crowd->requestMoveTarget(agent, ref, nearest);
        }
        crowd->update(kDt, nullptr);
    });
    dtFreeCrowd(crowd);
    return figures;
}

}  // namespace

int main(int, char**) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    const bool pinned = sched_setaffinity(0, sizeof(one), &one) == 0;
    std::printf("bench_nav (%s)\n", pinned ? "pinned to one core" : "not pinned");

    const NavGeometry level = Level();
    const auto bakeStart = Clock::now();
    const NavMesh mesh = NavMesh::Bake(level, {.AgentRadius = kRadius});
    const double bakeMs = std::chrono::duration<double, std::milli>(Clock::now() - bakeStart).count();
    std::printf("bake: 60 x 60 m, %zu props, %zu triangles -> %d polygons in %.1f ms\n", Props().size(),
                level.TriangleCount(), mesh.PolygonCount(), bakeMs);

    const Figures direct = Direct(mesh, 1000);
    const Figures ours = Ours(mesh, 1000);
    std::printf("\n1,000 agents chasing a moving target, per frame (%d frames):\n", kMeasuredFrames);
    std::printf("  %-26s mean %8.1f us   p99 %8.1f us   max %8.1f us\n", "dtCrowd::update directly",
                direct.Mean, direct.P99, direct.Max);
    std::printf("  %-26s mean %8.1f us   p99 %8.1f us   max %8.1f us\n", "NavCrowd (ours)", ours.Mean,
                ours.P99, ours.Max);
    std::printf("  ours / direct (mean): %.2fx   (goal <= 1.20x)\n", ours.Mean / direct.Mean);

    std::printf("\nscaling, ours:\n");
    std::printf("  %8s %12s %12s %10s %14s %18s\n", "agents", "mean us", "p99 us", "p99/mean", "us per agent",
                "direct us/agent");
    for (int count : {250, 500, 1000, 2000}) {
        const Figures f = count == 1000 ? ours : Ours(mesh, count);
        const Figures d = count == 1000 ? direct : Direct(mesh, count);
        std::printf("  %8d %12.1f %12.1f %10.2f %14.3f %18.3f\n", count, f.Mean, f.P99, f.P99 / f.Mean,
                    f.Mean / count, d.Mean / count);
    }
    std::printf("  (goals: us per agent not growing faster than the count; p99/mean <= 1.6)\n");
    return 0;
}
