/*
 * Simulates NavCrowd in fixed steps on a baked test level and judges it by where the agents end
 * up. A test adds agents, gives them destinations, calls Update repeatedly and then checks
 * arrival, spacing and distance from the props. Others cover agents moved by their owner,
 * stopping, warping, and how path planning is spread over frames. Most limits are loose bounds
 * worked out from speeds and radii, so changing those numbers means reworking the limits too.
 */
#include "engine/nav/NavCrowd.h"

#include "engine/nav/TestLevel.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine::Nav;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Gives a test its own crowd on a shared mesh. The mesh is baked on first use and is const, and
// being static it outlives the crowds that are built on it.
struct CrowdFixture : ::testing::Test {
    static const NavMesh& Mesh() {
        static const NavMesh mesh = NavMesh::Bake(Testing::LevelGeometry(), {});
        return mesh;
    }
    NavCrowd crowd{Mesh(), {.MaxAgents = 256}};
    std::vector<Testing::Prop> props = Testing::LevelProps();

    // Makes about 60 updates per simulated second. Rounding in the summed time can shift the count
    // by one.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kDt) crowd.Update(kDt);
    }
    bool InsideAnyProp(const glm::vec3& p, float margin) const {
        return std::any_of(props.begin(), props.end(),
                           [&](const auto& prop) { return prop.Contains(p, margin); });
    }
};

float DistanceXZ(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

TEST_F(CrowdFixture, AgentReachesADestinationBehindTheWall) {
    const int agent = crowd.AddAgent({0.0f, 0.0f, -4.0f}, {.Speed = 4.0f});
    ASSERT_TRUE(crowd.IsOnMesh(agent));
    const glm::vec3 goal(0.0f, 0.0f, 4.0f);
    crowd.SetDestination(agent, goal);
    // A negative value means not arrived yet and also keeps the loop below going, for at most 1200
    // frames or 20 simulated seconds.
    float arrived = -1.0f;
    for (int frame = 0; frame < 60 * 20 && arrived < 0.0f; ++frame) {
        crowd.Update(kDt);
        const glm::vec3 p = crowd.Position(agent);
        ASSERT_FALSE(props[0].Contains(p, 0.2f)) << "walked through the wall at frame " << frame;
        if (crowd.HasArrived(agent)) arrived = static_cast<float>(frame) * kDt;
    }
    ASSERT_GT(arrived, 0.0f) << "never arrived";
    EXPECT_LT(DistanceXZ(crowd.Position(agent), goal), 0.4f + 0.3f + 0.01f)
        << "within radius and stopping distance";
    // Around the wall's end (8 m away) and back: over 16 m at 4 m/s.
    EXPECT_GT(arrived, 4.0f);
}

TEST_F(CrowdFixture, TwoHundredAgentsWithOneDestinationSpreadAroundIt) {
    std::vector<int> agents;
    // Five rows of 40 starting at z = -18. Neighbours in a row are 0.9 m apart, which leaves 0.1 m
    // between discs of radius 0.4, and rows 0.8 m apart just touch.
    for (int i = 0; i < 200; ++i) {
        const float x = -18.0f + static_cast<float>(i % 40) * 0.9f;
        const float z = -18.0f + static_cast<float>(i / 40) * 0.8f;
        agents.push_back(crowd.AddAgent({x, 0.0f, z}, {.Radius = 0.4f, .Speed = 4.0f}));
    }
    const glm::vec3 goal(0.0f, 0.0f, 8.0f);
    for (int agent : agents) crowd.SetDestination(agent, goal);
    Run(20.0f);
    float meanDistance = 0.0f;
    float closestPair = 1e9f;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const glm::vec3 p = crowd.Position(agents[i]);
        EXPECT_FALSE(InsideAnyProp(p, 0.1f)) << "agent " << i << " at " << p.x << ", " << p.z;
        // Dividing each term by the count makes the sum a running mean, so no division is needed
        // after the loop.
        meanDistance += DistanceXZ(p, goal) / static_cast<float>(agents.size());
        for (std::size_t j = 0; j < i; ++j)
            closestPair = std::min(closestPair, DistanceXZ(p, crowd.Position(agents[j])));
    }
    // 200 discs of radius 0.4 packed around the goal cover a disc of about 6 m radius.
    EXPECT_GT(meanDistance, 2.5f) << "the crowd collapsed towards one point";
    // Points spread evenly over a disc of 6 m radius lie 4 m from its centre on average, well
    // inside both bounds.
    EXPECT_LT(meanDistance, 9.0f) << "the crowd did not gather at the goal";
    // Touching discs would be 0.8 m apart, so this tolerates squeezing but not two agents on
    // nearly the same spot.
    EXPECT_GT(closestPair, 0.3f) << "two agents stand inside each other";
}

TEST_F(CrowdFixture, CodeMovedAgentPushedIntoTheWallStaysOutsideAndIsAvoided) {
    const int player = crowd.AddAgent({0.0f, 0.0f, -3.0f}, {.Radius = 0.4f});
    // The owner walks it straight into the wall and on, 5 m/s for two seconds.
    glm::vec3 wanted = crowd.Position(player);
    // The 120 steps ask for 10 m in total from a start at z = -3, far more than the distance to
    // the wall.
    for (int frame = 0; frame < 120; ++frame) {
        wanted.z += 5.0f * kDt;
        const glm::vec3 got = crowd.MoveByCode(player, wanted);
        wanted = got;  // the owner keeps what the mesh allowed, as a character controller does
        crowd.Update(kDt);
        ASSERT_FALSE(props[0].Contains(crowd.Position(player), 0.3f)) << "inside the wall at frame " << frame;
    }
    // The wall's face is at z = -0.5, and the agent's centre stays its 0.4 m radius in front of
    // it, at about -0.9.
    EXPECT_NEAR(crowd.Position(player).z, -0.5f - 0.4f, 0.15f) << "stopped at the wall's face";

    // A walker sent through the player's place goes around it and does not shove it.
    const glm::vec3 held = crowd.Position(player);
    // The straight line to the destination runs 8 m right through the player, so the walker has to
    // leave it to get past.
    const int walker = crowd.AddAgent({held.x - 4.0f, 0.0f, held.z}, {.Radius = 0.4f, .Speed = 3.0f});
    crowd.SetDestination(walker, {held.x + 4.0f, 0.0f, held.z});
    float closest = 1e9f;
    // Six seconds at 3 m/s allow up to 18 m, which leaves room for the detour. Repeating
    // MoveByCode with the same point keeps the player under its owner's control throughout.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        crowd.MoveByCode(player, held);
        crowd.Update(kDt);
        closest = std::min(closest, DistanceXZ(crowd.Position(walker), crowd.Position(player)));
    }
    EXPECT_LT(DistanceXZ(crowd.Position(player), held), 0.01f) << "the player was pushed";
    // The two radii add up to 0.8 m, so a brief overlap of up to 0.2 m is accepted.
    EXPECT_GT(closest, 0.6f) << "the walker ran into the player";
    EXPECT_TRUE(crowd.HasArrived(walker)) << "and got past";
}

TEST_F(CrowdFixture, StoppedAgentStaysPutAndResumesOnANewDestination) {
    const int agent = crowd.AddAgent({-15.0f, 0.0f, -15.0f}, {.Speed = 4.0f});
    crowd.SetDestination(agent, {15.0f, 0.0f, -15.0f});
    Run(1.0f);
    crowd.SetStopped(agent, true);
    Run(0.3f);  // let it brake
    const glm::vec3 stoppedAt = crowd.Position(agent);
    // One second at 4 m/s covers at most 4 m from x = -15, so passing -13 allows for acceleration
    // while proving that it moved.
    EXPECT_GT(stoppedAt.x, -13.0f) << "it had been walking";
    Run(2.0f);
    EXPECT_LT(DistanceXZ(crowd.Position(agent), stoppedAt), 0.01f);
    EXPECT_TRUE(crowd.IsStopped(agent));
    EXPECT_TRUE(crowd.HasDestination(agent)) << "a stop keeps the destination";

    // A new destination while stopped is kept, not walked to, until the stop is lifted.
    const glm::vec3 next(-15.0f, 0.0f, 15.0f);
    crowd.SetDestination(agent, next);
    Run(1.0f);
    EXPECT_LT(DistanceXZ(crowd.Position(agent), stoppedAt), 0.01f);
    // Lifting the stop is enough: the destination set while stopped takes effect without another
    // SetDestination.
    crowd.SetStopped(agent, false);
    Run(20.0f);
    EXPECT_TRUE(crowd.HasArrived(agent));
    EXPECT_LT(DistanceXZ(crowd.Position(agent), next), 0.75f);
}

TEST_F(CrowdFixture, AgentPlacedOffTheMeshIsNotOnIt) {
    const int off = crowd.AddAgent({60.0f, 0.0f, 0.0f}, {});
    EXPECT_FALSE(crowd.IsOnMesh(off));
    crowd.SetDestination(off, {0, 0, 5});
    Run(0.5f);
    // An agent off the mesh accepts a destination but does not move, so its x stays at exactly 60
    // until a Warp to a point on the mesh succeeds.
    EXPECT_FLOAT_EQ(crowd.Position(off).x, 60.0f);
    EXPECT_TRUE(crowd.Warp(off, {10.0f, 0.0f, -5.0f}));
    EXPECT_TRUE(crowd.IsOnMesh(off));
    EXPECT_FALSE(crowd.Warp(off, {90.0f, 0.0f, 0.0f}));
    crowd.RemoveAgent(off);
    // A removed agent's id is rejected with an exception instead of returning an old position.
    EXPECT_THROW(crowd.Position(off), std::out_of_range);
}

TEST(NavCrowdPlanning, ManyNewDestinationsInOneFrameArePlannedOverSeveralFrames) {
    const NavMesh mesh = NavMesh::Bake(Testing::LevelGeometry(), {});
    NavCrowd crowd(mesh, {.MaxAgents = 1024, .ReplanSpread = 0.25f});
    std::vector<int> agents;
    for (int i = 0; i < 1000; ++i)
        agents.push_back(
            crowd.AddAgent({-18.0f + (i % 40) * 0.9f, 0.0f, -18.0f + (i / 40) * 0.6f}, {.Radius = 0.3f}));
    for (int agent : agents) crowd.SetDestination(agent, {0.0f, 0.0f, 15.0f});
    int frames = 0;
    int mostInOneFrame = 0;
    int total = 0;
    // Adds up the plans of successive updates. The 120-frame limit ends the loop even if some
    // agents never get a plan, and the total then falls short of 1000.
    while (total < 1000 && frames < 120) {
        crowd.Update(kDt);
        mostInOneFrame = std::max(mostInOneFrame, crowd.LastUpdatePlans());
        total += crowd.LastUpdatePlans();
        ++frames;
    }
    EXPECT_EQ(total, 1000);
    // The limit is 100 plans in one update, so 1000 agents need at least 10 frames.
    EXPECT_LE(mostInOneFrame, 1000 / 10) << "no frame plans for every agent";
    EXPECT_LE(static_cast<float>(frames) * kDt, 1.0f) << "every plan within a second";
    // A small move of the destination needs no new plan.
    Engine::Nav::NavCrowd& c = crowd;
    for (int i = 0; i < 60; ++i) c.Update(kDt);
    // Moves the shared destination by 0.5 m. The check below allows some plans, but far fewer than
    // one per agent.
    for (int agent : agents) c.SetDestination(agent, {0.5f, 0.0f, 15.0f});
    c.Update(kDt);
    EXPECT_LT(c.LastUpdatePlans(), 100);
}

TEST(NavCrowdCrowded, APackedBlockMarchesAtPaceAndKeepsApart) {
    // Forty agents packed edge to edge walk 30 m across open ground. Inside the block they are
    // crowded (no avoidance of their own, taking turns at DetourCrowd's step); whatever the
    // settings, the block must keep its pace and its agents must stay out of each other.
    struct Case {
        const char* Name;
        // With 2 the packed agents are expected to count as crowded. The value 1000 exceeds the 40
        // agents present, so it serves as the uncrowded comparison.
        int CrowdedEnter;
        bool TakeTurns;
    };
    const Case cases[] = {
        {"crowded agents take turns", 2, true},
        {"crowded agents step every update", 2, false},
        {"no agent counts as crowded", 1000, false},
    };
    const NavMesh mesh = NavMesh::Bake(Testing::LevelGeometry(), {});
    constexpr float kRadius = 0.35f, kSpeed = 3.5f, kSeconds = 3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NavCrowd crowd(mesh,
                       {.MaxAgents = 64, .CrowdedEnter = c.CrowdedEnter, .CrowdedTakeTurns = c.TakeTurns});
        std::vector<int> agents;
        std::vector<glm::vec3> start;
        // Five rows of eight at 0.72 m spacing, against a disc diameter of 0.70 m, leave gaps of
        // just 0.02 m.
        for (int i = 0; i < 40; ++i) {
            const glm::vec3 p(-18.0f + static_cast<float>(i % 8) * 0.72f, 0.0f,
                              15.0f + static_cast<float>(i / 8) * 0.72f);
            agents.push_back(crowd.AddAgent(p, {.Radius = kRadius, .Speed = kSpeed}));
            // Progress is measured from where the crowd actually placed the agent, not from the
            // requested point.
            start.push_back(crowd.Position(agents.back()));
        }
        // The goal is about 30 m ahead of even the front column. Three seconds at 3.5 m/s cover
        // 10.5 m at most, so nobody arrives and slows down during the measurement.
        for (int agent : agents) crowd.SetDestination(agent, {17.0f, 0.0f, 16.5f});
        int mostCrowded = 0;
        for (float t = 0.0f; t < kSeconds; t += kDt) {
            crowd.Update(kDt);
            mostCrowded = std::max(mostCrowded, crowd.LastUpdateTimings().Crowded);
        }
        float meanAdvance = 0.0f, closest = 1e9f;
        for (std::size_t i = 0; i < agents.size(); ++i) {
            const glm::vec3 p = crowd.Position(agents[i]);
            meanAdvance += (p.x - start[i].x) / static_cast<float>(agents.size());
            for (std::size_t j = 0; j < i; ++j)
                closest = std::min(closest, DistanceXZ(p, crowd.Position(agents[j])));
        }
        if (c.CrowdedEnter <= 2) {
            EXPECT_GE(mostCrowded, 20) << "the packed block should count as crowded";
        }
        // Requires 80 percent of the ideal 10.5 m, which is 8.4 m, as the mean gain along x.
        EXPECT_GT(meanAdvance, 0.8f * kSpeed * kSeconds) << "the block fell behind its pace";
        // Comes to 0.56 m, 80 percent of the 0.70 m between the centres of two touching agents.
        EXPECT_GT(closest, 0.8f * 2.0f * kRadius) << "two agents walk inside each other";
    }
}
