#pragma once
// A collider shape: box, sphere, capsule or a static triangle mesh. Shapes are immutable and
// shared: every body of every ragdoll of one skeleton uses the same few shapes.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <span>

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace Engine::Physics {

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// Capsule axis in the shape's own frame.
enum class Axis { X = 0, Y = 1, Z = 2 };

class Shape {
public:
    // halfExtents in metres, all positive.
    static std::shared_ptr<const Shape> Box(const glm::vec3& halfExtents);
    static std::shared_ptr<const Shape> Sphere(float radius);
    // height is the full length tip to tip (as the usual engines count it); a height below 2 ×
    // radius makes a sphere-like capsule of that radius.
    static std::shared_ptr<const Shape> Capsule(float radius, float height, Axis axis = Axis::Y);
    // A static triangle soup (ground, level geometry); copies the data. Static bodies only.
    static std::shared_ptr<const Shape> Mesh(std::span<const glm::vec3> vertices,
                                             std::span<const std::uint32_t> indices);

    ~Shape();
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    ShapeKind Kind() const { return _kind; }
    glm::vec3 HalfExtents() const { return _halfExtents; }  // box; bounding half size otherwise
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    // Inertia tensor diagonal of a body of that mass with this shape.
    glm::vec3 LocalInertia(float mass) const;

    // The Bullet shape, for the physics module's own sources (bodies are built on it).
    btCollisionShape& Native() const { return *_native; }

private:
    Shape();

    ShapeKind _kind = ShapeKind::Box;
    glm::vec3 _halfExtents{0.0f};
    float _radius = 0.0f;
    float _height = 0.0f;
    std::unique_ptr<btCollisionShape> _native;
    // Mesh shapes keep their triangle data here.
    std::unique_ptr<btTriangleIndexVertexArray> _meshInterface;
    std::unique_ptr<float[]> _vertices;
    std::unique_ptr<int[]> _indices;
};

}  // namespace Engine::Physics
