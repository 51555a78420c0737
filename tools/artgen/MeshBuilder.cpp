/*
 * Turns boxes, bevelled boxes and frustums into flat-shaded triangles gathered in one mesh. Each
 * shape works out its corner points and hands its flat sides to Face, which fixes the winding,
 * adds the vertices and cuts the side into triangles. Colour and joint are read at the moment Face
 * runs, so they have to be set before the shape they belong to. A shape only has to list points in
 * order round the outline and give a rough outward direction.
 */
#include "MeshBuilder.h"

#include <cmath>
#include <vector>

namespace ArtGen {

// The lambda keeps only the low byte, so the shifted values need no mask of their own. Alpha
// passes through unconverted. A channel of 0x80 is 0.502 in sRGB and comes out near 0.216.
glm::vec4 Rgb(std::uint32_t hex, float alpha) {
    auto linear = [](std::uint32_t c) {
        const float s = static_cast<float>(c & 0xff) / 255.0f;
        return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
    };
    return glm::vec4(linear(hex >> 16), linear(hex >> 8), linear(hex), alpha);
}

glm::quat Euler(float xDeg, float yDeg, float zDeg) {
    return glm::quat(glm::radians(glm::vec3(xDeg, yDeg, zDeg)));
}

MeshBuilder::MeshBuilder(std::string name, bool skinned) : _skinned(skinned) { _mesh.Name = std::move(name); }

void MeshBuilder::Face(std::span<const glm::vec3> points, glm::vec3 outward) {
    if (points.size() < 3) return;
    // The summed vector is twice the polygon's area long: a unit square gives length 2. An outline
    // collapsed to a line or a point gives about zero and is dropped below, before normalize could
    // divide by it.
    glm::vec3 newell(0.0f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec3& a = points[i];
        const glm::vec3& b = points[(i + 1) % points.size()];
        newell += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    if (glm::length(newell) < 1e-12f) return;
    const glm::vec3 normal = glm::normalize(newell);
    // Newell's normal follows the right-hand rule of the point order; engine front faces turn the
    // other way (see ModelAsset.h), so the emitted order must make it point inward.
    const bool keepOrder = glm::dot(normal, outward) < 0.0f;
    const glm::vec3 faceNormal = keepOrder ? -normal : normal;
    // Read before the pushes below, so it is the index of this face's first vertex.
    const auto base = static_cast<std::uint32_t>(_mesh.Positions.size());
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& p = keepOrder ? points[i] : points[n - 1 - i];
        _mesh.Positions.push_back(p);
        _mesh.Normals.push_back(faceNormal);
        _mesh.Colors.push_back(_color);
        // Joints holds one entry per vertex in a skinned mesh and stays empty otherwise. The cast
        // keeps eight bits, so the joint has to lie in 0 to 255.
        if (_skinned) _mesh.Joints.push_back(static_cast<std::uint8_t>(_joint));
    }
    // A fan from the first vertex, which is why the outline must be convex. It gives n - 2
    // triangles: (0, 1, 2) and (0, 2, 3) for a quad.
    for (std::uint32_t i = 1; i + 1 < n; ++i) {
        _mesh.Indices.push_back(base);
        _mesh.Indices.push_back(base + i);
        _mesh.Indices.push_back(base + i + 1);
    }
}

void MeshBuilder::Box(glm::vec3 center, glm::vec3 size, glm::quat rotation) {
    const glm::vec3 h = size * 0.5f;
    auto P = [&](float x, float y, float z) {
        return center + rotation * glm::vec3(x * h.x, y * h.y, z * h.z);
    };
    const glm::vec3 axes[3] = {rotation * glm::vec3(1, 0, 0), rotation * glm::vec3(0, 1, 0),
                               rotation * glm::vec3(0, 0, 1)};
    for (int s = -1; s <= 1; s += 2) {
        const float f = static_cast<float>(s);
        // The four corners go round the square; a criss-cross order would cancel out in Face's
        // area sum and lose the side.
        const glm::vec3 x[4] = {P(f, -1, -1), P(f, 1, -1), P(f, 1, 1), P(f, -1, 1)};
        Face(x, axes[0] * f);
        const glm::vec3 y[4] = {P(-1, f, -1), P(1, f, -1), P(1, f, 1), P(-1, f, 1)};
        Face(y, axes[1] * f);
        const glm::vec3 z[4] = {P(-1, -1, f), P(1, -1, f), P(1, 1, f), P(-1, 1, f)};
        Face(z, axes[2] * f);
    }
}

void MeshBuilder::BevelBox(glm::vec3 center, glm::vec3 size, float bevel, glm::quat rotation) {
    const glm::vec3 h = size * 0.5f;
    // Held to 90% of the smallest half side so `in` stays positive and the main faces keep some
    // area. With a size of {0.2, 0.1, 0.16} the limit is 0.045.
    const float b = std::min(bevel, std::min(h.x, std::min(h.y, h.z)) * 0.9f);
    const glm::vec3 in = h - glm::vec3(b);
    auto P = [&](glm::vec3 local) { return center + rotation * local; };
    // The box is convex, so the way from its centre to a face's centre points out of that face.
    // Face uses only the sign, so the length does not matter.
    auto outward = [&](const std::vector<glm::vec3>& pts) {
        glm::vec3 c(0.0f);
        for (const auto& p : pts) c += p;
        return c / static_cast<float>(pts.size()) - center;
    };
    // Six main faces.
    for (int axis = 0; axis < 3; ++axis)
        for (int s = -1; s <= 1; s += 2) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::vector<glm::vec3> pts;
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p;
                p[axis] = static_cast<float>(s) * h[axis];
                p[u] = su[k] * in[u];
                p[v] = sv[k] * in[v];
                pts.push_back(P(p));
            }
            Face(pts, outward(pts));
        }
    // Twelve edge faces: the edge along `axis` at signs (su, sv) of the other two.
    for (int axis = 0; axis < 3; ++axis)
        for (int su = -1; su <= 1; su += 2)
            for (int sv = -1; sv <= 1; sv += 2) {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                std::vector<glm::vec3> pts;
                // k walks round the strip: along the u face from -axis to +axis, then back along
                // the v face. With a bevel of 0 both sides coincide and Face drops the strip.
                for (int k = 0; k < 4; ++k) {
                    glm::vec3 p;
                    p[axis] = (k == 0 || k == 3 ? -1.0f : 1.0f) * in[axis];
                    const bool onU = k < 2;  // first two on the u face, last two on the v face
                    p[u] = static_cast<float>(su) * (onU ? h[u] : in[u]);
                    p[v] = static_cast<float>(sv) * (onU ? in[v] : h[v]);
                    pts.push_back(P(p));
                }
                Face(pts, outward(pts));
            }
    // Eight corner triangles.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2) {
                const glm::vec3 s(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz));
                // Each point is the nearest corner of one of the three main faces meeting here, so
                // the triangle closes the gap exactly.
                std::vector<glm::vec3> pts = {P(s * glm::vec3(h.x, in.y, in.z)),
                                              P(s * glm::vec3(in.x, h.y, in.z)),
                                              P(s * glm::vec3(in.x, in.y, h.z))};
                Face(pts, outward(pts));
            }
}

void MeshBuilder::Frustum(glm::vec3 center, float radiusBottom, float radiusTop, float height, int sides,
                          glm::quat rotation) {
    std::vector<glm::vec3> bottom, top;
    for (int i = 0; i < sides; ++i) {
        // The half step puts a flat side, not a corner, towards local +X. Four sides get corners
        // at 45, 135, 225 and 315 degrees, so the radius reaches the corners and the half width is
        // only 0.707 of it.
        const float a = (static_cast<float>(i) + 0.5f) / static_cast<float>(sides) * 6.2831853f;
        const glm::vec2 d(std::cos(a), std::sin(a));
        bottom.push_back(center +
                         rotation * glm::vec3(d.x * radiusBottom, -height * 0.5f, d.y * radiusBottom));
        top.push_back(center + rotation * glm::vec3(d.x * radiusTop, height * 0.5f, d.y * radiusTop));
    }
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        std::vector<glm::vec3> side = {bottom[i], bottom[j], top[j], top[i]};
        // At a point the two top corners coincide, so the side becomes a triangle.
        if (radiusTop <= 1e-5f) side = {bottom[i], bottom[j], top[i]};
        const glm::vec3 mid = (bottom[i] + bottom[j] + top[i] + top[j]) * 0.25f;
        glm::vec3 out = mid - center;
        out -= up * glm::dot(out, up);  // sideways; the slope of a cone does not flip it
        Face(side, out);
    }
    if (radiusBottom > 1e-5f) Face(bottom, -up);
    if (radiusTop > 1e-5f) Face(top, up);
}

}  // namespace ArtGen
