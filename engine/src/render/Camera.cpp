/*
 * Holds a camera's settings and joins them with its Transform to give matrices, coordinate
 * conversions and a CameraView. Enabled cameras sit in a shared list, from which Main picks.
 * Matrices and viewport are worked out anew on each call, so they follow changes to the Transform,
 * target or screen size; the arithmetic itself is in CameraMath.
 */
#include "engine/render/Camera.h"

#include "Registry.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace Engine {

namespace {
Detail::Registry<Camera> g_cameras;
}

// Picks the lowest depth among enabled cameras that draw to the screen. On a tie the one earlier
// in the list stays, and the result is null when none qualifies.
Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : g_cameras.Items())
        if (!c->_target && (!best || c->_depth < best->_depth)) best = c;
    return best;
}

const std::vector<Camera*>& Camera::AllEnabled() { return g_cameras.Items(); }

void Camera::OnEnable() { g_cameras.Add(this); }
void Camera::OnDisable() { g_cameras.Remove(this); }

void Camera::SetOrthographic(bool orthographic) {
    _lens.Kind = orthographic ? ProjectionKind::Orthographic : ProjectionKind::Perspective;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    _lens.Near = nearPlane;
    _lens.Far = farPlane;
}

int Camera::PixelWidth() const { return int(PixelViewport().z); }
int Camera::PixelHeight() const { return int(PixelViewport().w); }

// A viewport without height would divide by zero, so it counts as square.
float Camera::Aspect() const {
    glm::vec4 vp = PixelViewport();
    return vp.w > 0.0f ? vp.z / vp.w : 1.0f;
}

glm::vec4 Camera::PixelViewport() const {
    glm::ivec2 size = _target ? glm::ivec2(_target->Width(), _target->Height())
                              : glm::ivec2(Screen::Width(), Screen::Height());
    // Borrows CameraView's own conversion, so both agree on pixels; only the rectangle needs
    // setting. The size is raised to at least 1 by 1 to keep a zero-sized window from giving an
    // empty base.
    return CameraView{.ViewportRect = _viewportRect}.PixelViewport(glm::max(size, glm::ivec2(1)));
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Built from position and rotation alone, so the Transform's scale does not affect the view.
    return CameraMath::ViewMatrix(t.GetPosition(), glm::mat4_cast(t.GetRotation()));
}

glm::mat4 Camera::ProjectionMatrix() const { return _lens.Matrix(Aspect()); }

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return CameraMath::WorldToScreen(ViewMatrix(), ProjectionMatrix(), PixelViewport(), world);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return CameraMath::ScreenToWorld(ViewMatrix(), ProjectionMatrix(), PixelViewport(), screen);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return CameraMath::ScreenPointToRay(ViewMatrix(), ProjectionMatrix(), PixelViewport(), screen);
}

// Copies the current settings into a separate value, so later changes to the camera's fields leave
// the view as it was. A new setting that matters for drawing must be copied here too.
CameraView Camera::MakeView() const {
    const Transform& t = GetTransform();
    CameraView view;
    view.Position = t.GetPosition();
    view.Rotation = glm::mat4_cast(t.GetRotation());
    view.Lens = _lens;
    view.ViewportRect = _viewportRect;
    view.Clear = _clear;
    view.ClearColor = _background;
    view.Target = _target;
    view.CullingMask = _cullingMask;
    view.Depth = _depth;
    view.Shadows = _shadows;
    return view;
}

}  // namespace Engine
