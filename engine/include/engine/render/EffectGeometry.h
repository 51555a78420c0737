#pragma once
// Geometry of lines, trails, particles and billboards, built on the CPU once per frame in world
// space and independent of the camera: the vertex shader turns each quad towards whichever
// camera draws it. A ribbon vertex carries the line's direction (the quad widens sideways to it
// and to the view direction); a billboard vertex carries a corner offset in the view plane.
//
// Ribbons are triangle lists: each segment of a polyline is a quad of two triangles, so a line
// of n points has n - 1 segments (n with loop, the last one closing back to the first point).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

struct EffectVertex {
    glm::vec3 Position{0.0f};  // world point on the line / centre of the billboard
    glm::vec3 Axis{0.0f};      // ribbon: segment direction (world); billboard: zero
    glm::vec2 Offset{0.0f};    // ribbon: (signed half width, 0); billboard: corner in world units
    glm::u8vec4 Color{255};
    glm::vec2 Uv{0.0f};
};

// One point of a polyline with its own width and colour.
struct LinePoint {
    glm::vec3 Position{0.0f};
    float Width = 0.1f;
    glm::vec4 Color{1.0f};
};

namespace EffectGeometry {

// Appends the ribbon through `points` (world space). Consecutive duplicate points are skipped;
// a line with fewer than two distinct points adds nothing. Returns the vertices added.
std::size_t AppendRibbon(std::vector<EffectVertex>& out, std::span<const LinePoint> points, bool loop);
// Appends one camera-facing quad of `size` (world units) turned by `rotation` degrees.
void AppendBillboard(std::vector<EffectVertex>& out, glm::vec3 center, glm::vec2 size, float rotation,
                     glm::vec4 color);

glm::u8vec4 PackColor(glm::vec4 color);

}  // namespace EffectGeometry

}  // namespace Engine
