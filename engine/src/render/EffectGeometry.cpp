/*
 * Appends ribbons and billboards to a vertex list as plain triangles, six vertices per quad.
 * Vertices keep the position of their line point or centre and carry the sideways offset in a
 * separate field, so nothing here depends on a camera. Both kinds share one vertex format and
 * append without clearing, so many effects can fill one buffer.
 */
#include "engine/render/EffectGeometry.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace Engine::EffectGeometry {

glm::u8vec4 PackColor(glm::vec4 c) {
    // Clamping comes first because converting an out-of-range float to an integer is undefined.
    // The added 0.5 rounds to nearest: 0.5 gives 128.
    auto u = [](float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {u(c.r), u(c.g), u(c.b), u(c.a)};
}

// Returns the number of vertices added, 0 if fewer than two distinct points remain. Three points
// give 2 segments and 12 vertices, or 18 when looped. A loop of two points is treated as open.
std::size_t AppendRibbon(std::vector<EffectVertex>& out, std::span<const LinePoint> points, bool loop) {
    // Distinct points only: a zero-length segment has no direction to widen across.
    thread_local std::vector<LinePoint> pts;
    pts.clear();
    for (const LinePoint& p : points)
        if (pts.empty() || glm::distance(pts.back().Position, p.Position) > 1e-6f) pts.push_back(p);
    // A loop whose last point repeats the first would have a closing segment of zero length, and
    // normalizing that gives NaN.
    if (loop && pts.size() > 2 && glm::distance(pts.front().Position, pts.back().Position) <= 1e-6f)
        pts.pop_back();
    if (pts.size() < 2) return 0;

    const std::size_t n = pts.size();
    const std::size_t segments = loop && n > 2 ? n : n - 1;
    // The axis at a point is the mean of its two segments' directions, so joints do not gap.
    auto axisAt = [&](std::size_t i) {
        bool closed = loop && n > 2;
        glm::vec3 in(0.0f), outDir(0.0f);
        // Adding n before subtracting keeps the unsigned index from wrapping at i = 0. An open end
        // lacks one neighbour, and its zero vector leaves the other direction to decide the axis.
        if (i > 0 || closed) in = glm::normalize(pts[i].Position - pts[(i + n - 1) % n].Position);
        if (i + 1 < n || closed) outDir = glm::normalize(pts[(i + 1) % n].Position - pts[i].Position);
        glm::vec3 axis = in + outDir;
        // On a full reversal the two directions cancel out, so the outgoing one is used.
        return glm::length(axis) > 1e-6f ? glm::normalize(axis) : (glm::length(outDir) > 0 ? outDir : in);
    };
    const std::size_t start = out.size();
    float along = 0.0f;
    for (std::size_t s = 0; s < segments; ++s) {
        const LinePoint& a = pts[s];
        const LinePoint& b = pts[(s + 1) % n];
        glm::vec3 axisA = axisAt(s), axisB = axisAt((s + 1) % n);
        float length = glm::distance(a.Position, b.Position);
        glm::u8vec4 ca = PackColor(a.Color), cb = PackColor(b.Color);
        // Both vertices sit on the line itself, told apart by an offset of minus or plus half the
        // width. The texture u is the distance travelled, so it does not stretch with segment
        // length; v runs from 0 to 1 across.
        EffectVertex a0{a.Position, axisA, {-a.Width * 0.5f, 0.0f}, ca, {along, 0.0f}};
        EffectVertex a1{a.Position, axisA, {a.Width * 0.5f, 0.0f}, ca, {along, 1.0f}};
        EffectVertex b0{b.Position, axisB, {-b.Width * 0.5f, 0.0f}, cb, {along + length, 0.0f}};
        EffectVertex b1{b.Position, axisB, {b.Width * 0.5f, 0.0f}, cb, {along + length, 1.0f}};
        out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
        along += length;
    }
    return out.size() - start;
}

void AppendBillboard(std::vector<EffectVertex>& out, glm::vec3 center, glm::vec2 size, float rotation,
                     glm::vec4 color) {
    float c = std::cos(glm::radians(rotation)), s = std::sin(glm::radians(rotation));
    // Half-edges of the rotated quad, turning counter-clockwise in degrees. Size (2, 1) at 90
    // degrees gives hx = (0, 1) and hy = (-0.5, 0).
    glm::vec2 hx = glm::vec2(c, s) * (size.x * 0.5f), hy = glm::vec2(-s, c) * (size.y * 0.5f);
    glm::u8vec4 packed = PackColor(color);
    // The axis is zero because a billboard has no line direction; its offsets use both x and y
    // instead.
    EffectVertex v00{center, glm::vec3(0.0f), -hx - hy, packed, {0, 0}};
    EffectVertex v10{center, glm::vec3(0.0f), hx - hy, packed, {1, 0}};
    EffectVertex v11{center, glm::vec3(0.0f), hx + hy, packed, {1, 1}};
    EffectVertex v01{center, glm::vec3(0.0f), -hx + hy, packed, {0, 1}};
    out.insert(out.end(), {v00, v10, v11, v00, v11, v01});
}

}  // namespace Engine::EffectGeometry
