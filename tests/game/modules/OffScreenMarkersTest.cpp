// Where the arrow to an off-screen zombie stands: none for a zombie on screen, at the edge
// (inset by the margin) in its direction otherwise, and mirrored for one behind the camera.

#include "game/ui/hud/OffScreenMarkersView.h"

#include <gtest/gtest.h>

using Game::UI::Hud::OffScreenMarkersView;

TEST(OffScreenMarkers, TheArrowStandsAtTheEdgeTowardsTheZombie) {
    const glm::vec2 size{1280, 720};
    const float m = OffScreenMarkersView::kEdgeMargin;
    struct Case {
        const char* name;
        glm::vec2 screen;
        bool behind;
        bool offScreen;
        glm::vec2 position;
        glm::vec2 direction;
    };
    const Case cases[] = {
        {"on screen", {600, 300}, false, false, {0, 0}, {1, 0}},
        {"right of it", {2000, 360}, false, true, {1280 - m, 360}, {1, 0}},
        {"below it", {640, -500}, false, true, {640, m}, {0, -1}},
        {"up and right: the top edge comes first",
         {640 + 2000, 360 + 2000},
         false,
         true,
         {640 + 360 - m, 720 - m},
         {0.7071f, 0.7071f}},
        {"behind the camera, seen on the right", {1000, 360}, true, true, {m, 360}, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placement = OffScreenMarkersView::Place(c.screen, c.behind, size);
        EXPECT_EQ(placement.OffScreen, c.offScreen);
        if (!c.offScreen) continue;
        EXPECT_NEAR(placement.Direction.x, c.direction.x, 1e-3f);
        EXPECT_NEAR(placement.Direction.y, c.direction.y, 1e-3f);
        EXPECT_NEAR(placement.Position.y, c.position.y, 0.5f);
        EXPECT_NEAR(placement.Position.x, c.position.x, 0.5f);
        EXPECT_GE(placement.Position.x, m - 0.5f);
        EXPECT_LE(placement.Position.x, size.x - m + 0.5f);
    }
}
