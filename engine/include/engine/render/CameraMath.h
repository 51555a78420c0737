#pragma once
// The arithmetic of a camera, kept apart from the component so it can be used (and tested)
// without a scene: projection matrices in the left-handed convention, and mapping between
// world points and screen pixels measured from the bottom-left of the camera's viewport.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

enum class ProjectionKind { Perspective, Orthographic };

struct Projection {
    ProjectionKind Kind = ProjectionKind::Perspective;
    float FieldOfView = 60.0f;      // vertical, degrees (perspective)
    float OrthographicSize = 5.0f;  // half of the view's height in world units (orthographic)
    float Near = 0.3f;
    float Far = 1000.0f;

    // Clip-space matrix for a viewport of the given aspect (width / height).
    glm::mat4 Matrix(float aspect) const;
};

struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};  // normalised
};

namespace CameraMath {

// View matrix of a camera at `position` with rotation `rotation` (looking along its +Z).
glm::mat4 ViewMatrix(glm::vec3 position, const glm::mat4& rotation);

// World point -> (x, y) in pixels from the viewport's bottom-left, z = distance in front of the
// camera along its forward axis (negative behind it). `viewport` is (x, y, width, height).
glm::vec3 WorldToScreen(const glm::mat4& view, const glm::mat4& projection, glm::vec4 viewport,
                        glm::vec3 world);
// Inverse: screen (x, y) in pixels and z = distance along forward -> world point.
glm::vec3 ScreenToWorld(const glm::mat4& view, const glm::mat4& projection, glm::vec4 viewport,
                        glm::vec3 screen);
// The ray from the camera through a pixel.
Ray ScreenPointToRay(const glm::mat4& view, const glm::mat4& projection, glm::vec4 viewport,
                     glm::vec2 screen);

}  // namespace CameraMath

}  // namespace Engine
