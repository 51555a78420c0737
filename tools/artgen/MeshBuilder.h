#pragma once
// Builds flat-shaded low-poly meshes from boxes, bevelled boxes, cylinders and frustums: every
// face gets its own vertices so its normal is the face's, and each vertex carries the current
// colour and joint. Shapes are placed by a centre and a rotation in the mesh's space.

#include "ArtModel.h"

#include <span>

namespace ArtGen {

// sRGB colour from 0xRRGGBB, converted to linear (what glTF colours are).
glm::vec4 Rgb(std::uint32_t hex, float alpha = 1.0f);

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name, bool skinned = false);

    void SetColor(const glm::vec4& linearColor) { _color = linearColor; }
    void SetColor(std::uint32_t hex) { _color = Rgb(hex); }
    void SetJoint(int joint) { _joint = joint; }

    void Box(glm::vec3 center, glm::vec3 size, glm::quat rotation = Identity());
    // A box with its edges and corners cut by `bevel` (less than half the smallest side).
    void BevelBox(glm::vec3 center, glm::vec3 size, float bevel, glm::quat rotation = Identity());
    // A prism along local +Y: radius at the bottom and at the top, `sides` faces around.
    void Frustum(glm::vec3 center, float radiusBottom, float radiusTop, float height, int sides,
                 glm::quat rotation = Identity());
    void Cylinder(glm::vec3 center, float radius, float height, int sides, glm::quat rotation = Identity()) {
        Frustum(center, radius, radius, height, sides, rotation);
    }
    // One convex polygon, points in order around it; `outward` tells which side is its front.
    void Face(std::span<const glm::vec3> points, glm::vec3 outward);

    std::size_t VertexCount() const { return _mesh.Positions.size(); }
    ArtMesh Take() { return std::move(_mesh); }

    static glm::quat Identity() { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }

private:
    ArtMesh _mesh;
    bool _skinned;
    glm::vec4 _color{1.0f};
    int _joint = 0;
};

// A rotation from Euler angles in degrees (X, then Y, then Z as glm composes them).
glm::quat Euler(float xDeg, float yDeg, float zDeg);

}  // namespace ArtGen
