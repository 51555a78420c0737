#pragma once
// Procedural low-poly meshes for levels, tests and effects: boxes, ground planes, cylinders,
// cones and spheres with per-face normals (flat shading) and one vertex colour. Each call
// appends to a MeshData so several shapes can form one mesh (one draw).

#include "engine/render/Mesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class MeshBuilder {
public:
    // Every shape is centred on the origin before `transform` places it.
    static void AddBox(MeshData& mesh, glm::vec3 size, glm::vec4 color,
                       const glm::mat4& transform = glm::mat4(1.0f));
    // A quad in the XZ plane facing +Y, split into cells x cells squares.
    static void AddPlane(MeshData& mesh, glm::vec2 size, glm::vec4 color, int cells = 1,
                         const glm::mat4& transform = glm::mat4(1.0f));
    // Axis along +Y, from y = -height/2 to +height/2.
    static void AddCylinder(MeshData& mesh, float radius, float height, int sides, glm::vec4 color,
                            const glm::mat4& transform = glm::mat4(1.0f));
    static void AddCone(MeshData& mesh, float radius, float height, int sides, glm::vec4 color,
                        const glm::mat4& transform = glm::mat4(1.0f));
    // A UV sphere with rings x sides facets.
    static void AddSphere(MeshData& mesh, float radius, int rings, int sides, glm::vec4 color,
                          const glm::mat4& transform = glm::mat4(1.0f));
    // One triangle with its face normal (vertices counter-clockwise seen from the front).
    static void AddTriangle(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color);

    static MeshData Box(glm::vec3 size, glm::vec4 color);
    static MeshData Plane(glm::vec2 size, glm::vec4 color, int cells = 1);
};

}  // namespace Engine
