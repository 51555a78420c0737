/*
 * Pure functions that build projection and view matrices and convert between world and screen
 * space. The conversions pass through normalized device coordinates, -1 to 1 across the viewport,
 * whose x, y, width and height are in pixels.
 */
#include "engine/render/CameraMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Engine {

glm::mat4 Projection::Matrix(float aspect) const {
    if (Kind == ProjectionKind::Orthographic) {
        // OrthographicSize is half the visible height: size 5 with aspect 2 shows an area 20 wide
        // and 10 high.
        float h = OrthographicSize, w = OrthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, Near, Far);
    }
    return glm::perspective(glm::radians(FieldOfView), aspect, Near, Far);
}

namespace CameraMath {

glm::mat4 ViewMatrix(glm::vec3 position, const glm::mat4& rotation) {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * rotation;
    // The view matrix undoes the camera's placement, so it is the inverse of its world matrix.
    return glm::inverse(world);
}

glm::vec3 WorldToScreen(const glm::mat4& view, const glm::mat4& projection, glm::vec4 viewport,
                        glm::vec3 world) {
    glm::vec4 eye = view * glm::vec4(world, 1.0f);
    glm::vec4 clip = projection * eye;
    // A point in the camera's plane has no projection; keep it finite rather than infinite.
    float w = std::abs(clip.w) < 1e-7f ? (clip.w < 0.0f ? -1e-7f : 1e-7f) : clip.w;
    glm::vec2 ndc(clip.x / w, clip.y / w);
    // Z is the eye-space depth, not a depth-buffer value; ScreenToWorld expects the same. In an
    // 800 wide viewport at x 0, an ndc.x of 0 lands on 400.
    return {viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.z, viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.w,
            eye.z};
}

glm::vec3 ScreenToWorld(const glm::mat4& view, const glm::mat4& projection, glm::vec4 viewport,
                        glm::vec3 screen) {
    // Projects a point on the view axis at the wanted depth to learn its device z. That z suits
    // any pixel, since these projections derive clip z and w from eye depth alone.
    glm::vec4 depthClip = projection * glm::vec4(0.0f, 0.0f, screen.z, 1.0f);
    glm::vec3 ndc((screen.x - viewport.x) / viewport.z * 2.0f - 1.0f,
                  (screen.y - viewport.y) / viewport.w * 2.0f - 1.0f, depthClip.z / depthClip.w);
    glm::vec4 world = glm::inverse(projection * view) * glm::vec4(ndc, 1.0f);
    return glm::vec3(world) / world.w;
}

Ray ScreenPointToRay(const glm::mat4& view, const glm::mat4& projection, glm::vec4 viewport,
                     glm::vec2 screen) {
    glm::mat4 inverse = glm::inverse(projection * view);
    glm::vec2 ndc((screen.x - viewport.x) / viewport.z * 2.0f - 1.0f,
                  (screen.y - viewport.y) / viewport.w * 2.0f - 1.0f);
    // Device z of -1 and 1 are the near and far planes. The ray therefore starts on the near
    // plane, not at the camera, which also makes it right for orthographic views.
    glm::vec4 a = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 nearPoint = glm::vec3(a) / a.w, farPoint = glm::vec3(b) / b.w;
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace CameraMath

}  // namespace Engine
