/*
 * Checks two calculations of the UI as plain numbers: the canvas scale for a screen size, and the
 * triangles that make up an image. Scales are compared with values worked out from a 1920 by 1080
 * reference. Meshes are judged mainly by their total area, which shows gaps, overlaps and wrong
 * fill amounts without fixing the order of the triangles; corners and limits are checked where
 * area says too little.
 */
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ImageMesh.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine::UI;

// Match 0 follows the width ratio, match 1 the height ratio, and 0.5 their geometric mean:
// 3840x1080 has ratios 2 and 1, giving the square root of 2, while 960x2160 has 0.5 and 2, giving
// 1. A zero width must still yield 1, not the NaN that 0 times log 0 would produce.
TEST(CanvasScaler, ScaleFactorAtSeveralScreens) {
    struct Case {
        glm::vec2 screen;
        float match;
        float expected;
    } cases[] = {
        {{1920, 1080}, 1.0f, 1.0f},
        {{1280, 720}, 1.0f, 2.0f / 3.0f},
        {{2400, 1080}, 1.0f, 1.0f},
        {{2960, 1440}, 1.0f, 4.0f / 3.0f},
        {{3840, 2160}, 1.0f, 2.0f},
        {{2400, 1080}, 0.0f, 1.25f},
        {{3840, 1080}, 0.5f, std::sqrt(2.0f)},
        {{960, 2160}, 0.5f, 1.0f},
        {{0, 1080}, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(CanvasScaler::ComputeScaleFactor(c.screen, {1920, 1080}, c.match), c.expected, 1e-5);
    }
}

namespace {

// Reads the vertices as separate triangles, three at a time. Taking the absolute value makes
// winding irrelevant and stops overlapping pieces from cancelling out.
float Area(const std::vector<UIVertex>& v) {
    float area = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        glm::vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

// The region is a 64-texel square taking a quarter of the texture each way. Borders are given in
// texels, and pixelsPerUnit turns them into units.
Sprite MakeSprite(glm::vec4 border) {
    Sprite s;
    s.region.width = 64;
    s.region.height = 64;
    s.region.uv = {0.0f, 0.0f, 0.25f, 0.25f};
    s.border = border;
    s.pixelsPerUnit = 2.0f;
    return s;
}

}  // namespace

TEST(ImageMesh, SlicedKeepsCornersAndStretchesTheMiddle) {
    Sprite sprite = MakeSprite({16, 16, 16, 16});  // 8 units at 2 texels per unit.
    ImageMeshInput in;
    in.rect = {0, 0, 200, 50};
    in.sprite = &sprite;
    in.type = ImageType::Sliced;
    std::vector<UIVertex> mesh;
    ImageMesh::Build(mesh, in);
    // Nine pieces of two triangles each, with no shared vertices.
    ASSERT_EQ(mesh.size(), 9u * 6u);
    EXPECT_NEAR(Area(mesh), 200 * 50, 0.01);
    // The lower-left corner piece is the border's size in units, with the sprite's corner texels.
    glm::vec2 hi{0, 0};
    for (int i = 0; i < 6; ++i) hi = glm::max(hi, mesh[i].position);
    EXPECT_EQ(hi, glm::vec2(8, 8));
    EXPECT_NEAR(mesh[0].uv.y, 0.25f, 1e-6);  // Bottom row of the picture is its last texel row.

    in.rect = {0, 0, 10, 10};  // Smaller than both borders: they shrink together.
    // Two borders of 8 units don't fit in 10. The mesh is reused, so an area of 100 also shows
    // that Build replaces its old contents.
    ImageMesh::Build(mesh, in);
    EXPECT_NEAR(Area(mesh), 100, 0.01);
}

TEST(ImageMesh, FillAmounts) {
    Sprite plain = MakeSprite({0, 0, 0, 0});
    Sprite sliced = MakeSprite({16, 16, 16, 16});
    struct Case {
        const char* name;
        const Sprite* sprite;
        FillMethod method;
        FillOrigin origin;
        float amount;
        float area;
    } cases[] = {
        {"horizontal half", &plain, FillMethod::Horizontal, FillOrigin::Left, 0.5f, 50 * 40},
        {"horizontal from right", &plain, FillMethod::Horizontal, FillOrigin::Right, 0.25f, 25 * 40},
        {"sliced bar a third", &sliced, FillMethod::Horizontal, FillOrigin::Left, 1.0f / 3.0f,
         100.0f / 3 * 40},
        {"vertical", &plain, FillMethod::Vertical, FillOrigin::Bottom, 0.75f, 100 * 30},
        {"radial quarter", &plain, FillMethod::Radial360, FillOrigin::Top, 0.25f, 100 * 40 / 4.0f},
        {"radial full", &plain, FillMethod::Radial360, FillOrigin::Top, 1.0f, 100 * 40},
        {"radial none", &plain, FillMethod::Radial360, FillOrigin::Top, 0.0f, 0},
        {"solid colour half", nullptr, FillMethod::Horizontal, FillOrigin::Left, 0.5f, 50 * 40},
    };
    // The rectangle is 100 by 40, so a third of the sliced bar covers 33.3 by 40 units. A null
    // sprite must still produce a filled shape.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageMeshInput in;
        in.rect = {-50, -20, 100, 40};
        in.sprite = c.sprite;
        in.type = ImageType::Filled;
        in.fillMethod = c.method;
        in.fillOrigin = c.origin;
        in.fillAmount = c.amount;
        std::vector<UIVertex> mesh;
        ImageMesh::Build(mesh, in);
        EXPECT_NEAR(Area(mesh), c.area, 0.05);
        if (c.origin == FillOrigin::Right) {
            // Area can't tell left from right. A quarter filled from the right keeps x from 25 to
            // 50.
            for (const UIVertex& v : mesh) EXPECT_GE(v.position.x, 25.0f - 1e-3f);
        }
    }
    // A quarter sweep from the top goes clockwise: into the upper-right quadrant only.
    ImageMeshInput in;
    // A square centred on the origin makes the quadrant a test of signs. fillOrigin is not set, so
    // this sweep depends on its default.
    in.rect = {-50, -50, 100, 100};
    in.sprite = &plain;
    in.type = ImageType::Filled;
    in.fillMethod = FillMethod::Radial360;
    in.fillAmount = 0.25f;
    std::vector<UIVertex> mesh;
    ImageMesh::Build(mesh, in);
    for (const UIVertex& v : mesh) {
        EXPECT_GE(v.position.x, -1e-3f);
        EXPECT_GE(v.position.y, -1e-3f);
    }
}
