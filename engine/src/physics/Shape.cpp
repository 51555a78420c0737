/*
 * Builds immutable collision shapes, each pairing a Bullet shape with the engine's own record of
 * its kind and half extents. The static factories check their input first, then fill a new Shape
 * and hand it out as shared and const. A mesh also owns the vertex and index arrays that its
 * Bullet objects point into. LocalInertia asks the Bullet shape for the inertia that goes with a
 * given mass.
 */
#include "engine/physics/Shape.h"

#include "BulletHeap.h"
#include "BulletMath.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <stdexcept>
#include <string>

namespace Engine::Physics {

namespace {

// Written as a negated comparison so that NaN fails as well as zero and negatives; value <= 0
// would let NaN through.
void CheckPositive(float value, const char* shape, const char* field) {
    if (!(value > 0.0f))
        throw std::invalid_argument(std::string("Physics ") + shape + ": " + field +
                                    " must be positive, got " + std::to_string(value));
}

}  // namespace

// Shapes can be made before any world (definitions loaded ahead): the heap must be in place first.
Shape::Shape() { BulletHeap::Install(); }

Shape::~Shape() = default;

std::shared_ptr<const Shape> Shape::Box(const glm::vec3& halfExtents) {
    CheckPositive(halfExtents.x, "box", "half extent x");
    CheckPositive(halfExtents.y, "box", "half extent y");
    CheckPositive(halfExtents.z, "box", "half extent z");
    std::shared_ptr<Shape> shape(new Shape());
    shape->_kind = ShapeKind::Box;
    shape->_halfExtents = halfExtents;
    shape->_native = std::make_unique<btBoxShape>(ToBt(halfExtents));
    return shape;
}

std::shared_ptr<const Shape> Shape::Sphere(float radius) {
    CheckPositive(radius, "sphere", "radius");
    std::shared_ptr<Shape> shape(new Shape());
    shape->_kind = ShapeKind::Sphere;
    shape->_radius = radius;
    shape->_halfExtents = glm::vec3(radius);
    shape->_native = std::make_unique<btSphereShape>(radius);
    return shape;
}

// Height is the full length including both round caps, while Bullet wants just the distance
// between the cap centres. Radius 0.5 and height 2 along Y give a cylinder of 1 and half extents
// (0.5, 1, 0.5). A height below the diameter is raised to it: 0.6 becomes 1, leaving a cylinder of
// 0, in effect a sphere.
std::shared_ptr<const Shape> Shape::Capsule(float radius, float height, Axis axis) {
    CheckPositive(radius, "capsule", "radius");
    CheckPositive(height, "capsule", "height");
    std::shared_ptr<Shape> shape(new Shape());
    shape->_kind = ShapeKind::Capsule;
    shape->_radius = radius;
    shape->_height = std::max(height, 2.0f * radius);
    const float cylinder = shape->_height - 2.0f * radius;
    glm::vec3 half(radius);
    // Uses the Axis value as a vector index, so its enumerators must stay X = 0, Y = 1, Z = 2.
    half[static_cast<int>(axis)] = shape->_height * 0.5f;
    shape->_halfExtents = half;
    switch (axis) {
        case Axis::X:
            shape->_native = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            break;
        case Axis::Y:
            shape->_native = std::make_unique<btCapsuleShape>(radius, cylinder);
            break;
        case Axis::Z:
            shape->_native = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            break;
    }
    return shape;
}

std::shared_ptr<const Shape> Shape::Mesh(std::span<const glm::vec3> vertices,
                                         std::span<const std::uint32_t> indices) {
    if (indices.empty() || indices.size() % 3 != 0)
        throw std::invalid_argument("Physics mesh: the index count must be a positive multiple of 3, got " +
                                    std::to_string(indices.size()));
    std::shared_ptr<Shape> shape(new Shape());
    shape->_kind = ShapeKind::Mesh;
    // Bullet's vertex array stores pointers and copies nothing, so the data is copied here and
    // must live as long as the native shape.
    shape->_vertices = std::make_unique<float[]>(vertices.size() * 3);
    shape->_indices = std::make_unique<int[]>(indices.size());
    // Starts inverted so that the first vertex sets both bounds. With no vertices, the index check
    // below throws before these values are used.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        shape->_vertices[i * 3 + 0] = vertices[i].x;
        shape->_vertices[i * 3 + 1] = vertices[i].y;
        shape->_vertices[i * 3 + 2] = vertices[i].z;
        lo = glm::min(lo, vertices[i]);
        hi = glm::max(hi, vertices[i]);
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size())
            throw std::invalid_argument("Physics mesh: index " + std::to_string(i) + " is " +
                                        std::to_string(indices[i]) + ", past the " +
                                        std::to_string(vertices.size()) + " vertices");
        shape->_indices[i] = static_cast<int>(indices[i]);
    }
    // Half the size of the bounding box; its centre is not recorded. Vertices spanning x from 0 to
    // 4 give 2.
    shape->_halfExtents = (hi - lo) * 0.5f;
    // Takes triangle count, index stride, vertex count and vertex stride, with strides in bytes:
    // three ints per triangle, three floats per vertex.
    shape->_meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), shape->_indices.get(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices.size()), shape->_vertices.get(), 3 * static_cast<int>(sizeof(float)));
    shape->_native = std::make_unique<btBvhTriangleMeshShape>(shape->_meshInterface.get(), true);
    return shape;
}

// Bullet's triangle mesh shape is for static geometry and has no usable inertia, and a mass of
// zero marks an immovable body, so both give zero without asking Bullet.
glm::vec3 Shape::LocalInertia(float mass) const {
    if (_kind == ShapeKind::Mesh || mass <= 0.0f) return glm::vec3(0.0f);
    btVector3 inertia(0, 0, 0);
    _native->calculateLocalInertia(mass, inertia);
    return ToGlm(inertia);
}

}  // namespace Engine::Physics
