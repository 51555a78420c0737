// Ribbon geometry of lines and trails: segment counts, closing of loops, degenerate input.

#include "engine/render/EffectGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::EffectVertex;
using Engine::LinePoint;
namespace EffectGeometry = Engine::EffectGeometry;

std::vector<LinePoint> Square() {
    return {{{0, 0, 0}, 0.2f, glm::vec4(1)},
            {{1, 0, 0}, 0.2f, glm::vec4(1)},
            {{1, 0, 1}, 0.2f, glm::vec4(1)},
            {{0, 0, 1}, 0.2f, glm::vec4(1)}};
}

// The line's points in segment order: each segment quad is 6 vertices, a0 b0 b1 a0 b1 a1.
std::vector<std::pair<glm::vec3, glm::vec3>> Segments(const std::vector<EffectVertex>& v) {
    std::vector<std::pair<glm::vec3, glm::vec3>> s;
    for (std::size_t i = 0; i + 5 < v.size(); i += 6) s.emplace_back(v[i].Position, v[i + 1].Position);
    return s;
}

TEST(EffectGeometryTest, OpenLineHasOneSegmentFewerThanPoints) {
    std::vector<EffectVertex> out;
    auto points = Square();
    EXPECT_EQ(EffectGeometry::AppendRibbon(out, points, false), 3u * 6u);
    auto segments = Segments(out);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments.front().first, glm::vec3(0, 0, 0));
    EXPECT_EQ(segments.back().second, glm::vec3(0, 0, 1));
}

TEST(EffectGeometryTest, LoopClosesBackToTheFirstPoint) {
    std::vector<EffectVertex> out;
    auto points = Square();
    EXPECT_EQ(EffectGeometry::AppendRibbon(out, points, true), 4u * 6u);
    auto segments = Segments(out);
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(segments.back().first, glm::vec3(0, 0, 1));
    EXPECT_EQ(segments.back().second, glm::vec3(0, 0, 0));
    // At the closing corner the widening axis is shared by both segments, so there is no gap:
    // the first vertex (a0 of the first segment) and b1 of the last one sit at the first point.
    EXPECT_EQ(out.front().Position, out[out.size() - 2].Position);
    EXPECT_EQ(out.front().Axis, out[out.size() - 2].Axis);
    // A loop whose last point repeats the first does not draw a zero-length segment.
    points.push_back(points.front());
    out.clear();
    EXPECT_EQ(EffectGeometry::AppendRibbon(out, points, true), 4u * 6u);
}

TEST(EffectGeometryTest, WidthIsSplitAcrossBothSides) {
    std::vector<EffectVertex> out;
    std::vector<LinePoint> points = {{{0, 0, 0}, 0.5f, glm::vec4(1)},
                                     {{0, 0, 2}, 0.1f, glm::vec4(1, 0, 0, 1)}};
    EffectGeometry::AppendRibbon(out, points, false);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_FLOAT_EQ(out[0].Offset.x, -0.25f);  // a0
    EXPECT_FLOAT_EQ(out[5].Offset.x, 0.25f);   // a1
    EXPECT_FLOAT_EQ(out[1].Offset.x, -0.05f);  // b0
    EXPECT_EQ(out[1].Color, glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(out[0].Axis, glm::vec3(0, 0, 1));
}

TEST(EffectGeometryTest, DegenerateLinesDrawNothing) {
    std::vector<EffectVertex> out;
    std::vector<LinePoint> none;
    std::vector<LinePoint> one = {{{1, 2, 3}, 0.1f, glm::vec4(1)}};
    std::vector<LinePoint> same = {{{1, 2, 3}, 0.1f, glm::vec4(1)}, {{1, 2, 3}, 0.1f, glm::vec4(1)}};
    EXPECT_EQ(EffectGeometry::AppendRibbon(out, none, true), 0u);
    EXPECT_EQ(EffectGeometry::AppendRibbon(out, one, true), 0u);
    EXPECT_EQ(EffectGeometry::AppendRibbon(out, same, false), 0u);
    EXPECT_TRUE(out.empty());
    // Two points as a loop are one segment, not a segment drawn twice.
    std::vector<LinePoint> two = {{{0, 0, 0}, 0.1f, glm::vec4(1)}, {{1, 0, 0}, 0.1f, glm::vec4(1)}};
    EXPECT_EQ(EffectGeometry::AppendRibbon(out, two, true), 6u);
}

}  // namespace
