#pragma once
// The static geometry a navigation mesh is baked from: a triangle soup in world space (ground,
// floors, props). Upward-facing surfaces within the slope limit become walkable; everything
// else taller than the agent's climb blocks.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace Engine::Nav {

class NavGeometry {
public:
    // Triangles in world space; indices into `vertices`, three per triangle.
    void AddTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices);
    // A solid box (a prop, a wall, a slab of ground), all six faces.
    void AddBox(const glm::vec3& center, const glm::vec3& halfExtents,
                const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A box nothing may stand on, whatever the size of its top: a prop. Its footprint and a
    // margin of the agent's radius around it stay off the mesh, so no island forms on a car's
    // roof and a fence thinner than a cell still cuts the ground.
    void AddObstacle(const glm::vec3& center, const glm::vec3& halfExtents,
                     const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A flat, upward-facing rectangle at height y (a ground plane).
    void AddGround(const glm::vec2& min, const glm::vec2& max, float y = 0.0f);

    const std::vector<float>& Vertices() const { return _vertices; }  // x, y, z per vertex
    const std::vector<int>& Triangles() const { return _triangles; }  // three per triangle
    std::size_t TriangleCount() const { return _triangles.size() / 3; }
    // 1 for each triangle of an obstacle; shorter than the triangles when the last ones are not.
    const std::vector<unsigned char>& ObstacleFlags() const { return _obstacle; }
    bool Empty() const { return _triangles.empty(); }
    glm::vec3 BoundsMin() const { return _min; }
    glm::vec3 BoundsMax() const { return _max; }

    // A 64-bit hash of the exact geometry (FNV-1a over the vertex bits and indices): the key of
    // the baked-mesh cache.
    std::uint64_t Hash() const;

private:
    std::vector<float> _vertices;
    std::vector<int> _triangles;
    std::vector<unsigned char> _obstacle;
    glm::vec3 _min{1e30f};
    glm::vec3 _max{-1e30f};
};

}  // namespace Engine::Nav
