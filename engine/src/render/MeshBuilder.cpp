/*
 * Appends simple shapes to a MeshData as separate flat-shaded triangles. The Add functions compute
 * transformed corners and an outward direction, and Quad and Face turn these into triangles with
 * the right winding. PushVertex then writes all vertex arrays together, so they keep equal
 * lengths. Vertices are not shared between triangles, since each face needs its own normal.
 * Several shapes can be added to the same mesh one after another.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace Engine {

namespace {

glm::vec3 Apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

void PushVertex(MeshData& mesh, glm::vec3 p, glm::vec3 n, glm::vec4 color) {
    // Taken before the position is added, so it is the new vertex's own index.
    mesh.Indices.push_back(std::uint32_t(mesh.Positions.size()));
    mesh.Positions.push_back(p);
    mesh.Normals.push_back(n);
    mesh.Colors.push_back(color);
    mesh.Uvs.push_back(glm::vec2(0.0f));
}

// A flat triangle facing `outward`: the winding is chosen so that it is front-facing from
// that side (see ModelAsset.h for the engine's rule).
void Face(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, glm::vec4 color) {
    glm::vec3 cross = glm::cross(b - a, c - a);
    // The length is twice the triangle's area; triangles with practically no area are dropped.
    // This comes before outward is used, since FaceNormal cannot give a usable direction for them.
    if (glm::length(cross) < 1e-12f) return;
    // Front faces have cross(b - a, c - a) pointing away from the viewer. For a = (0,0,0), b =
    // (1,0,0), c = (0,0,1) the cross is -Y, so with outward +Y the order stays; with b and c
    // exchanged it is swapped back.
    if (glm::dot(cross, outward) > 0.0f) std::swap(b, c);
    glm::vec3 n = glm::normalize(outward);
    PushVertex(mesh, a, n, color);
    PushVertex(mesh, b, n, color);
    PushVertex(mesh, c, n, color);
}

// Splits along the diagonal a-c, so the corners must be given in order around the edge, in either
// direction. Both halves get the same normal.
void Quad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward,
          glm::vec4 color) {
    Face(mesh, a, b, c, outward, color);
    Face(mesh, a, c, d, outward, color);
}

// Picks the side of the triangle that faces away from centre. This works for convex shapes with
// centre inside, and also under a mirroring transform, because it looks at the points after they
// are transformed.
glm::vec3 FaceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 centre) {
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    return glm::dot(n, (a + b + c) / 3.0f - centre) < 0.0f ? -n : n;
}

}  // namespace

// Here the caller's winding decides the normal, while Face does the reverse and adapts the winding
// to a given normal.
void MeshBuilder::AddTriangle(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
    // Counter-clockwise from the front: the outward normal is against cross(b - a, c - a).
    glm::vec3 n = -glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-12f) return;
    n = glm::normalize(n);
    PushVertex(mesh, a, n, color);
    PushVertex(mesh, b, n, color);
    PushVertex(mesh, c, n, color);
}

// Corner i is numbered by bits: i = 3 is (+x, +y, -z). The box is centred on the transform's
// origin and adds 12 triangles, which is 36 vertices.
void MeshBuilder::AddBox(MeshData& mesh, glm::vec3 size, glm::vec4 color, const glm::mat4& transform) {
    glm::vec3 h = size * 0.5f;
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = Apply(transform, {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    glm::vec3 centre = Apply(transform, glm::vec3(0.0f));
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        glm::vec3 a = corner[f[0]], b = corner[f[1]], c = corner[f[2]], d = corner[f[3]];
        Quad(mesh, a, b, c, d, FaceNormal(a, b, c, centre), color);
    }
}

void MeshBuilder::AddPlane(MeshData& mesh, glm::vec2 size, glm::vec4 color, int cells,
                           const glm::mat4& transform) {
    cells = std::max(cells, 1);
    // w = 0 leaves the translation out, as a direction needs.
    glm::vec3 up = glm::normalize(glm::vec3(transform * glm::vec4(0, 1, 0, 0)));
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // The right edge of one cell uses the same formula as the left edge of the next, so
            // neighbours meet without gaps. With size 10 and 4 cells, cell 1 runs from -2.5 to 0.
            float x0 = -size.x * 0.5f + size.x * float(x) / float(cells);
            float x1 = -size.x * 0.5f + size.x * float(x + 1) / float(cells);
            float z0 = -size.y * 0.5f + size.y * float(z) / float(cells);
            float z1 = -size.y * 0.5f + size.y * float(z + 1) / float(cells);
            Quad(mesh, Apply(transform, {x0, 0, z0}), Apply(transform, {x1, 0, z0}),
                 Apply(transform, {x1, 0, z1}), Apply(transform, {x0, 0, z1}), up, color);
        }
}

void MeshBuilder::AddCylinder(MeshData& mesh, float radius, float height, int sides, glm::vec4 color,
                              const glm::mat4& transform) {
    // Fewer than three sides would enclose no volume, so smaller values are raised.
    sides = std::max(sides, 3);
    glm::vec3 centre = Apply(transform, glm::vec3(0.0f));
    glm::vec3 top = Apply(transform, {0, height * 0.5f, 0}),
              bottom = Apply(transform, {0, -height * 0.5f, 0});
    // Each step adds one slice: a side quad and a triangle in each cap. Eight sides give 32
    // triangles.
    for (int i = 0; i < sides; ++i) {
        float a0 = glm::two_pi<float>() * float(i) / float(sides);
        float a1 = glm::two_pi<float>() * float(i + 1) / float(sides);
        glm::vec3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius},
            p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        glm::vec3 t0 = Apply(transform, p0 + glm::vec3(0, height * 0.5f, 0));
        glm::vec3 t1 = Apply(transform, p1 + glm::vec3(0, height * 0.5f, 0));
        glm::vec3 b0 = Apply(transform, p0 - glm::vec3(0, height * 0.5f, 0));
        glm::vec3 b1 = Apply(transform, p1 - glm::vec3(0, height * 0.5f, 0));
        Quad(mesh, b0, b1, t1, t0, FaceNormal(b0, b1, t1, centre), color);
        Face(mesh, top, t0, t1, top - centre, color);
        Face(mesh, bottom, b1, b0, bottom - centre, color);
    }
}

void MeshBuilder::AddCone(MeshData& mesh, float radius, float height, int sides, glm::vec4 color,
                          const glm::mat4& transform) {
    sides = std::max(sides, 3);
    glm::vec3 centre = Apply(transform, glm::vec3(0.0f));
    // The origin lies halfway up the axis, so it is inside the cone and FaceNormal can use it as
    // centre.
    glm::vec3 apex = Apply(transform, {0, height * 0.5f, 0}),
              bottom = Apply(transform, {0, -height * 0.5f, 0});
    for (int i = 0; i < sides; ++i) {
        float a0 = glm::two_pi<float>() * float(i) / float(sides);
        float a1 = glm::two_pi<float>() * float(i + 1) / float(sides);
        glm::vec3 b0 = Apply(transform, {std::cos(a0) * radius, -height * 0.5f, std::sin(a0) * radius});
        glm::vec3 b1 = Apply(transform, {std::cos(a1) * radius, -height * 0.5f, std::sin(a1) * radius});
        Face(mesh, b0, b1, apex, FaceNormal(b0, b1, apex, centre), color);
        Face(mesh, bottom, b1, b0, bottom - centre, color);
    }
}

// Rings run from the +Y pole (ring 0) down to the -Y pole, and sides run around the Y axis. The
// total is 2 * sides * (rings - 1) triangles: 8 rings and 12 sides give 168.
void MeshBuilder::AddSphere(MeshData& mesh, float radius, int rings, int sides, glm::vec4 color,
                            const glm::mat4& transform) {
    rings = std::max(rings, 2);
    sides = std::max(sides, 3);
    glm::vec3 centre = Apply(transform, glm::vec3(0.0f));
    auto point = [&](int ring, int side) {
        float theta = glm::pi<float>() * float(ring) / float(rings);
        float phi = glm::two_pi<float>() * float(side) / float(sides);
        return Apply(transform, {std::sin(theta) * std::cos(phi) * radius, std::cos(theta) * radius,
                                 std::sin(theta) * std::sin(phi) * radius});
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            // At the top pole a and b are the same point, and at the bottom pole c and d are, so
            // these rings need a single triangle per side. With two rings there are only such
            // triangles.
            if (r == 0)
                Face(mesh, a, c, d, FaceNormal(a, c, d, centre), color);
            else if (r == rings - 1)
                Face(mesh, a, b, d, FaceNormal(a, b, d, centre), color);
            else
                Quad(mesh, a, b, c, d, FaceNormal(a, b, c, centre), color);
        }
}

MeshData MeshBuilder::Box(glm::vec3 size, glm::vec4 color) {
    MeshData mesh;
    AddBox(mesh, size, color);
    return mesh;
}

MeshData MeshBuilder::Plane(glm::vec2 size, glm::vec4 color, int cells) {
    MeshData mesh;
    AddPlane(mesh, size, color, cells);
    return mesh;
}

}  // namespace Engine
