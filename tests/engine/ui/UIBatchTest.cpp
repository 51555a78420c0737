/*
 * Checks how quads are gathered into draw commands and cut to the clip rectangle before they are
 * stored. Clipping changes the geometry itself, so the tests measure area and texture coordinates
 * instead of any drawing state.
 */
#include "engine/ui/UIBatch.h"

#include <gtest/gtest.h>

using namespace Engine::UI;

namespace {
float Area(const UIBatch& b) {
    float area = 0.0f;
    const auto& v = b.Vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        glm::vec2 e1 = v[i + 1].position - v[i].position, e2 = v[i + 2].position - v[i].position;
        area += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
    }
    return area;
}
}  // namespace

TEST(UIBatch, AtlasQuadsShareOneDrawAndTexturesSplit) {
    UIBatch b;
    // The third argument varies from quad to quad without splitting the draw; only another texture
    // does that.
    for (int i = 0; i < 50; ++i) b.AddQuad({float(i), 0, 10, 10}, {0, 0, 1, 1}, float(i % 3), glm::vec4(1));
    EXPECT_EQ(b.Commands().size(), 1u);
    b.AddQuad({0, 0, 5, 5}, {0, 0, 1, 1}, 0, glm::vec4(1), 42);
    b.AddQuad({0, 0, 5, 5}, {0, 0, 1, 1}, 0, glm::vec4(1));
    ASSERT_EQ(b.Commands().size(), 3u);
    EXPECT_EQ(b.Commands()[1].texture, 42u);
    // 50 atlas quads and one textured quad come before it, six vertices each. Returning to the
    // atlas opens a new command, which keeps the drawing order.
    EXPECT_EQ(b.Commands()[2].first, 51 * 6);
}

TEST(UIBatch, ClippingCutsGeometryAndInterpolatesUv) {
    UIBatch b;
    b.PushClip({0, 0, 50, 100});
    b.AddQuad({-50, 0, 200, 100}, {0, 0, 1, 1}, 0, glm::vec4(1));  // Half of the middle survives.
    EXPECT_NEAR(Area(b), 50 * 100, 0.01);
    for (const UIVertex& v : b.Vertices()) {
        EXPECT_GE(v.position.x, -0.001f);
        EXPECT_LE(v.position.x, 50.001f);
        // The quad runs from -50 to 150, so the surviving part has u from 0.25 to 0.5, not a
        // squeezed 0 to 1.
        EXPECT_NEAR(v.uv.x, (v.position.x + 50) / 200, 1e-5);
    }
    b.AddQuad({60, 0, 10, 10}, {0, 0, 1, 1}, 0, glm::vec4(1));  // Wholly outside: dropped.
    EXPECT_NEAR(Area(b), 50 * 100, 0.01);
    b.PushClip({25, 0, 100, 50});  // Nested clips intersect.
    size_t before = b.Vertices().size();
    b.AddQuad({0, 0, 100, 100}, {0, 0, 1, 1}, 0, glm::vec4(1));
    UIBatch only;
    only.PushClip({25, 0, 25, 50});
    only.AddQuad({0, 0, 100, 100}, {0, 0, 1, 1}, 0, glm::vec4(1));
    // The first quad's 5000 is still in the batch. The two clips overlap in 25 by 50, the single
    // clip used for comparison.
    EXPECT_NEAR(Area(b) - 5000, Area(only), 0.01);
    EXPECT_GT(b.Vertices().size(), before);
}
