/*
 * Checks the arithmetic that turns a parent's rectangle and a child's anchors, offset, size and
 * pivot into the child's position and rectangle. Only plain values go in and out, so no scene or
 * canvas is needed. A table of worked layouts drives the first test; the other two check that a
 * stretched child follows its parent's size and that corner offsets convert back to the fields
 * they came from.
 */
#include "engine/ui/RectLayout.h"

#include <gtest/gtest.h>

using namespace Engine::UI;

namespace {

struct LayoutCase {
    const char* name;
    Rect parent;  // In the parent's local space (origin at the parent's pivot).
    // In order: lower anchor, upper anchor, anchoredPosition, sizeDelta, pivot. Anchors and pivot
    // are fractions, the other two are in units.
    RectLayoutInput input;
    // Where the child's pivot lands in the parent's space.
    glm::vec2 localPosition;
    // Measured from the child's own pivot, so a centred pivot gives a negative origin of half the
    // size.
    Rect rect;
};

// Parents of different sizes and pivots, fixed and stretched children, pivots off the centre.
const LayoutCase kCases[] = {
    {"fixed at centre",
     {-400, -300, 800, 600},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}},
     {0, 0},
     {-50, -25, 100, 50}},
    {"fixed top-left corner, pivot top-left",
     {-400, -300, 800, 600},
     {{0, 1}, {0, 1}, {10, -20}, {100, 50}, {0, 1}},
     {-390, 280},
     {0, -50, 100, 50}},
    {"fixed bottom-right, pivot centre",
     {0, 0, 1920, 1080},
     {{1, 0}, {1, 0}, {-60, 40}, {120, 80}, {0.5f, 0.5f}},
     {1860, 40},
     {-60, -40, 120, 80}},
    {"stretch all with zero insets",
     {-960, -540, 1920, 1080},
     {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}},
     {0, 0},
     {-960, -540, 1920, 1080}},
    {"stretch all with 20 insets",
     {-640, -360, 1280, 720},
     {{0, 0}, {1, 1}, {0, 0}, {-40, -40}, {0.5f, 0.5f}},
     {0, 0},
     {-620, -340, 1240, 680}},
    {"stretch horizontally, fixed height at top",
     {-500, -100, 1000, 200},
     {{0, 1}, {1, 1}, {0, -10}, {-20, 30}, {0.5f, 1.0f}},
     {0, 90},
     {-490, -30, 980, 30}},
    {"anchors spanning the left third",
     {-300, -150, 600, 300},
     {{0, 0}, {1.0f / 3.0f, 1}, {0, 0}, {0, 0}, {0, 0}},
     {-300, -150},
     {0, 0, 200, 300}},
    {"bar button anchors [0.466667, 0.733333]",
     {0, 0, 1500, 100},
     {{0.466667f, 0}, {0.733333f, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}},
     {900, 50},
     {-200, -50, 400, 100}},
    {"parent with pivot at its corner",
     {0, 0, 400, 200},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {5, 5}, {10, 10}, {0, 0}},
     {205, 105},
     {0, 0, 10, 10}},
    {"tiny parent, child larger than it",
     {-5, -5, 10, 10},
     {{0, 0}, {1, 1}, {0, 0}, {90, 90}, {0.5f, 0.5f}},
     {0, 0},
     {-50, -50, 100, 100}},
};

}  // namespace

TEST(RectLayout, AnchorsPivotsAndOffsets) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        RectLayoutResult r = RectLayout::Compute(c.parent, c.input);
        EXPECT_NEAR(r.localPosition.x, c.localPosition.x, 0.01f);
        EXPECT_NEAR(r.localPosition.y, c.localPosition.y, 0.01f);
        EXPECT_NEAR(r.rect.x, c.rect.x, 0.01f);
        EXPECT_NEAR(r.rect.y, c.rect.y, 0.01f);
        EXPECT_NEAR(r.rect.width, c.rect.width, 0.01f);
        EXPECT_NEAR(r.rect.height, c.rect.height, 0.01f);
    }
}

// The same input serves every parent, so the size can only come from the parent: 100 by 100 gives
// 60 by 60.
TEST(RectLayout, StretchedChildFollowsParentResize) {
    RectLayoutInput in{{0, 0}, {1, 1}, {0, 0}, {-40, -40}, {0.5f, 0.5f}};
    for (glm::vec2 size : {glm::vec2(1280, 720), glm::vec2(2400, 1080), glm::vec2(100, 100)}) {
        Rect parent{-size.x / 2, -size.y / 2, size.x, size.y};
        RectLayoutResult r = RectLayout::Compute(parent, in);
        EXPECT_FLOAT_EQ(r.rect.width, size.x - 40);
        EXPECT_FLOAT_EQ(r.rect.height, size.y - 40);
    }
}

TEST(RectLayout, OffsetsRoundTrip) {
    RectLayoutInput in{{0.2f, 0.1f}, {0.8f, 0.9f}, {13, -7}, {-30, 12}, {0.25f, 0.75f}};
    glm::vec2 lo = RectLayout::OffsetMin(in), hi = RectLayout::OffsetMax(in);
    // The copy keeps anchors and pivot, which the conversion needs, and loses position and size,
    // so SetOffsets has to restore both. The uneven pivot would expose a mix-up of axes or
    // corners.
    RectLayoutInput copy = in;
    copy.anchoredPosition = {0, 0};
    copy.sizeDelta = {0, 0};
    RectLayout::SetOffsets(copy, lo, hi);
    EXPECT_NEAR(copy.anchoredPosition.x, 13, 1e-4);
    EXPECT_NEAR(copy.anchoredPosition.y, -7, 1e-4);
    EXPECT_NEAR(copy.sizeDelta.x, -30, 1e-4);
    EXPECT_NEAR(copy.sizeDelta.y, 12, 1e-4);
}
