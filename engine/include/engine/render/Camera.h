#pragma once
// A camera: a perspective or orthographic lens on its object's transform (looking along the
// object's forward, +Z), drawing to the screen or into a render texture. Enabled cameras are
// drawn every frame by the Renderer; render-texture cameras first, then screen cameras, each by
// ascending Depth.
//
// Screen points are in pixels from the bottom-left of the camera's target (the screen, or its
// render texture), z being the distance in front of the camera along its forward axis.

#include "engine/render/CameraMath.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <vector>

namespace Engine {

class RenderTexture;

class Camera : public Behaviour {
public:
    Camera() = default;

    // The first enabled camera drawing to the screen, lowest Depth first; nullptr when none.
    static Camera* Main();
    static const std::vector<Camera*>& AllEnabled();

    bool IsOrthographic() const { return _lens.Kind == ProjectionKind::Orthographic; }
    void SetOrthographic(bool orthographic);
    float GetFieldOfView() const { return _lens.FieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees) { _lens.FieldOfView = degrees; }
    // Half of the view's height in world units.
    float GetOrthographicSize() const { return _lens.OrthographicSize; }
    void SetOrthographicSize(float halfHeight) { _lens.OrthographicSize = halfHeight; }
    float GetNearClipPlane() const { return _lens.Near; }
    float GetFarClipPlane() const { return _lens.Far; }
    void SetClipPlanes(float nearPlane, float farPlane);
    const Projection& GetProjection() const { return _lens; }

    // Draw into `texture` instead of the screen (null: back to the screen).
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { _target = std::move(texture); }
    const std::shared_ptr<RenderTexture>& GetTargetTexture() const { return _target; }

    ClearFlags GetClearFlags() const { return _clear; }
    void SetClearFlags(ClearFlags flags) { _clear = flags; }
    glm::vec4 GetBackgroundColor() const { return _background; }
    void SetBackgroundColor(glm::vec4 color) { _background = color; }
    float GetDepth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    // Bit i set: renderers on objects of layer i (GameObject::GetLayer, 0..31) are drawn.
    std::uint32_t GetCullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
    bool GetShadows() const { return _shadows; }
    void SetShadows(bool shadows) { _shadows = shadows; }
    // Normalised (x, y, width, height) of the target the camera draws into.
    glm::vec4 GetViewportRect() const { return _viewportRect; }
    void SetViewportRect(glm::vec4 rect) { _viewportRect = rect; }

    // Size of the target in pixels: the render texture's, else the screen's.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    Ray ScreenPointToRay(glm::vec2 screen) const;

    // What the renderer draws for this camera this frame.
    CameraView MakeView() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec4 PixelViewport() const;

    Projection _lens;
    std::shared_ptr<RenderTexture> _target;
    ClearFlags _clear = ClearFlags::ColorAndDepth;
    glm::vec4 _background{0.52f, 0.62f, 0.72f, 1.0f};
    float _depth = 0.0f;
    std::uint32_t _cullingMask = 0xffffffffu;
    bool _shadows = true;
    glm::vec4 _viewportRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Engine
