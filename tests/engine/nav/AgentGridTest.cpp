// The push-apart pass's grid: each disc must find every disc touching it through ForNear (each
// works out its own push, so finding a pair from one side only is not enough).
#include "engine/src/nav/AgentGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>

using Engine::Nav::AgentGrid;

namespace {

struct Layout {
    const char* Name;
    int Count;
    float Spread;  // metres, half the side of the square the discs are scattered over
    float MinRadius, MaxRadius;
    bool FarOutlier;  // one disc far away, so the grid must coarsen its cells
};

std::set<std::pair<int, int>> TouchingPairs(const std::vector<AgentGrid::Disc>& discs) {
    std::set<std::pair<int, int>> pairs;
    for (std::size_t i = 0; i < discs.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const float dx = discs[i].X - discs[j].X, dz = discs[i].Z - discs[j].Z;
            const float reach = discs[i].Radius + discs[j].Radius;
            if (dx * dx + dz * dz < reach * reach) {
                pairs.insert({discs[i].Id, discs[j].Id});
                pairs.insert({discs[j].Id, discs[i].Id});
            }
        }
    return pairs;
}

}  // namespace

TEST(AgentGrid, ForNearFindsEveryTouchingPair) {
    // clang-format off
    const Layout layouts[] = {
        {"sparse",      300, 40.0f, 0.4f,  0.4f,  false},
        {"packed",      800,  6.0f, 0.3f,  0.3f,  false},
        {"mixed radii", 600,  8.0f, 0.1f,  1.0f,  false},
        {"far outlier", 400,  5.0f, 0.35f, 0.35f, true},
        {"one disc",      1,  1.0f, 0.4f,  0.4f,  false},
    };
    // clang-format on
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.Name);
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> place(-layout.Spread, layout.Spread);
        std::uniform_real_distribution<float> size(layout.MinRadius, layout.MaxRadius);
        std::vector<AgentGrid::Disc> discs;
        for (int i = 0; i < layout.Count; ++i)
            discs.push_back({place(random), 0.0f, place(random), size(random), 1.8f, i * 3 + 1, i % 7 == 0});
        if (layout.FarOutlier) discs.push_back({5000.0f, 0.0f, -3000.0f, 0.35f, 1.8f, -5, false});

        AgentGrid grid;
        grid.Add({std::numeric_limits<float>::infinity(), 0.0f, 0.0f, 0.4f, 1.8f, 999999, false});
        grid.Build();  // the broken disc alone: left out, and the grid is empty
        EXPECT_EQ(grid.Count(), 0);
        grid.Clear();
        for (const AgentGrid::Disc& d : discs) grid.Add(d);
        grid.Build();
        ASSERT_EQ(grid.Count(), static_cast<int>(discs.size()));

        std::set<std::pair<int, int>> found;
        for (int s = 0; s < grid.Count(); ++s) {
            const AgentGrid::Disc& d = grid.At(s);
            grid.ForNear(s, [&](int t) {
                const AgentGrid::Disc& o = grid.At(t);
                const float dx = d.X - o.X, dz = d.Z - o.Z;
                const float reach = d.Radius + o.Radius;
                if (t != s && dx * dx + dz * dz < reach * reach) found.insert({d.Id, o.Id});
            });
        }
        const std::set<std::pair<int, int>> expected = TouchingPairs(discs);
        EXPECT_EQ(found, expected);
        if (layout.Count > 100) {
            EXPECT_FALSE(expected.empty()) << "the layout should have touching discs";
        }
    }
}
