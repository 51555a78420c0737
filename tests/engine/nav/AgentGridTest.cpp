// The push-apart pass's grid: ForPairsFrom must meet every pair of discs within the margin of
// touching, and each pair once only (the pass pushes both discs of a pair when it meets it).
#include "engine/src/nav/AgentGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    float Margin;     // metres: pairs this far apart at their edges count as touching
};

bool Touch(const AgentGrid::Disc& a, const AgentGrid::Disc& b, float margin) {
    const float dx = a.X - b.X, dz = a.Z - b.Z;
    const float reach = a.Radius + b.Radius + margin;
    return dx * dx + dz * dz < reach * reach;
}

std::pair<int, int> Ordered(int a, int b) { return {std::min(a, b), std::max(a, b)}; }

std::set<std::pair<int, int>> TouchingPairs(const std::vector<AgentGrid::Disc>& discs, float margin) {
    std::set<std::pair<int, int>> pairs;
    for (std::size_t i = 0; i < discs.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (Touch(discs[i], discs[j], margin)) pairs.insert(Ordered(discs[i].Id, discs[j].Id));
    return pairs;
}

}  // namespace

TEST(AgentGrid, ForPairsFromMeetsEveryTouchingPairOnce) {
    // clang-format off
    const Layout layouts[] = {
        {"sparse",      300, 40.0f, 0.4f,  0.4f,  false, 0.0f},
        {"packed",      800,  6.0f, 0.3f,  0.3f,  false, 0.0f},
        {"packed, margin", 800, 6.0f, 0.3f, 0.3f, false, 0.1f},
        {"mixed radii", 600,  8.0f, 0.1f,  1.0f,  false, 0.1f},
        {"far outlier", 400,  5.0f, 0.35f, 0.35f, true,  0.1f},
        {"one disc",      1,  1.0f, 0.4f,  0.4f,  false, 0.0f},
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
        grid.Build(layout.Margin);
        ASSERT_EQ(grid.Count(), static_cast<int>(discs.size()));

        std::set<std::pair<int, int>> found;
        int met = 0;  // touching pairs met, counting each meeting
        for (int s = 0; s < grid.Count(); ++s) {
            const AgentGrid::Disc& d = grid.At(s);
            grid.ForPairsFrom(s, [&](int t) {
                ASSERT_NE(t, s) << "a disc met itself";
                if (!Touch(d, grid.At(t), layout.Margin)) return;
                found.insert(Ordered(d.Id, grid.At(t).Id));
                ++met;
            });
        }
        const std::set<std::pair<int, int>> expected = TouchingPairs(discs, layout.Margin);
        EXPECT_EQ(found, expected);
        EXPECT_EQ(met, static_cast<int>(expected.size())) << "a pair was met twice";
        if (layout.Count > 100) {
            EXPECT_FALSE(expected.empty()) << "the layout should have touching discs";
        }
    }
}
