// World-to-screen projection against points worked out by hand, for both lens kinds.

#include "engine/render/CameraMath.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

using Engine::Projection;
using Engine::ProjectionKind;
using Engine::CameraMath::ScreenToWorld;
using Engine::CameraMath::ViewMatrix;
using Engine::CameraMath::WorldToScreen;

struct Case {
    const char* name;
    Projection lens;
    glm::vec3 cameraPosition;
    float pitchDegrees;  // rotation about +X: positive looks down
    glm::vec4 viewport;
    glm::vec3 world;
    glm::vec3 expected;  // pixels from the bottom-left, distance in front
};

Projection Perspective(float fov) {
    Projection p;
    p.Kind = ProjectionKind::Perspective;
    p.FieldOfView = fov;
    p.Near = 0.1f;
    p.Far = 100.0f;
    return p;
}

Projection Orthographic(float halfHeight) {
    Projection p;
    p.Kind = ProjectionKind::Orthographic;
    p.OrthographicSize = halfHeight;
    p.Near = 0.1f;
    p.Far = 1000.0f;
    return p;
}

const Case kCases[] = {
    // 90 degrees vertical on 200x100: at distance 10 the view is 20 high and 40 wide.
    {"perspective centre", Perspective(90), {0, 0, 0}, 0, {0, 0, 200, 100}, {0, 0, 10}, {100, 50, 10}},
    {"perspective right", Perspective(90), {0, 0, 0}, 0, {0, 0, 200, 100}, {10, 0, 10}, {150, 50, 10}},
    {"perspective top edge", Perspective(90), {0, 0, 0}, 0, {0, 0, 200, 100}, {0, 10, 10}, {100, 100, 10}},
    {"perspective lower quarter",
     Perspective(90),
     {0, 0, 0},
     0,
     {0, 0, 200, 100},
     {0, -5, 10},
     {100, 25, 10}},
    {"perspective bottom-left corner",
     Perspective(90),
     {0, 0, 0},
     0,
     {0, 0, 200, 100},
     {-20, -10, 10},
     {0, 0, 10}},
    {"perspective moved camera", Perspective(90), {5, 1, -10}, 0, {0, 0, 200, 100}, {5, 1, 0}, {100, 50, 10}},
    // 45 degrees down from (0, 10, -10): the origin is straight ahead, 10 * sqrt(2) away.
    {"perspective looking down",
     Perspective(60),
     {0, 10, -10},
     45,
     {0, 0, 640, 360},
     {0, 0, 0},
     {320, 180, 14.142136f}},
    {"perspective behind", Perspective(90), {0, 0, 0}, 0, {0, 0, 200, 100}, {0, 0, -10}, {100, 50, -10}},
    {"perspective offset viewport",
     Perspective(90),
     {0, 0, 0},
     0,
     {50, 20, 200, 100},
     {10, 0, 10},
     {200, 70, 10}},
    // Half-height 5 on 200x100: the view is 20 x 10 world units, whatever the distance.
    {"orthographic centre", Orthographic(5), {0, 0, -10}, 0, {0, 0, 200, 100}, {0, 0, 0}, {100, 50, 10}},
    {"orthographic quarter", Orthographic(5), {0, 0, -10}, 0, {0, 0, 200, 100}, {5, 2.5f, 0}, {150, 75, 10}},
    {"orthographic far away", Orthographic(5), {0, 0, -10}, 0, {0, 0, 200, 100}, {-10, -5, 90}, {0, 0, 100}},
    // The menu camera: half-height = half the screen height, so a world unit is a pixel.
    {"orthographic pixel units",
     Orthographic(180),
     {0, 0, -50},
     0,
     {0, 0, 640, 360},
     {30, -20, 5},
     {350, 160, 55}},
};

class WorldToScreenTest : public testing::TestWithParam<Case> {};

glm::mat4 Pitch(float degrees) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1, 0, 0));
}

TEST_P(WorldToScreenTest, MatchesHandComputedPixels) {
    const Case& c = GetParam();
    glm::mat4 view = ViewMatrix(c.cameraPosition, Pitch(c.pitchDegrees));
    glm::mat4 projection = c.lens.Matrix(c.viewport.z / c.viewport.w);
    glm::vec3 screen = WorldToScreen(view, projection, c.viewport, c.world);
    EXPECT_NEAR(screen.x, c.expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(screen.y, c.expected.y, 1e-3f) << c.name;
    EXPECT_NEAR(screen.z, c.expected.z, 1e-3f) << c.name;
    if (screen.z > 0.0f) {
        glm::vec3 back = ScreenToWorld(view, projection, c.viewport, screen);
        EXPECT_NEAR(glm::distance(back, c.world), 0.0f, 2e-3f)
            << c.name << ": screen to world does not invert";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldToScreenTest, testing::ValuesIn(kCases), [](const auto& param) {
    std::string name = param.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(ScreenPointToRayTest, PassesThroughThePixelsWorldPoint) {
    glm::mat4 view = ViewMatrix({0, 10, -10}, Pitch(50));
    Projection lens = Perspective(55);
    glm::vec4 viewport{0, 0, 640, 360};
    glm::mat4 projection = lens.Matrix(640.0f / 360.0f);
    glm::vec3 target{3, 0, 4};
    glm::vec3 screen = WorldToScreen(view, projection, viewport, target);
    Engine::Ray ray = Engine::CameraMath::ScreenPointToRay(view, projection, viewport, glm::vec2(screen));
    // The target lies on the ray: the distance from the ray is zero.
    glm::vec3 toTarget = target - ray.Origin;
    glm::vec3 closest = ray.Origin + ray.Direction * glm::dot(toTarget, ray.Direction);
    EXPECT_NEAR(glm::distance(closest, target), 0.0f, 1e-3f);
    EXPECT_GT(glm::dot(toTarget, ray.Direction), 0.0f);
}

}  // namespace
