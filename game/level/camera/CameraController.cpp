#include "game/level/camera/CameraController.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Time.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Game::Level {

CameraController::CameraController(Engine::Camera* camera, ShakeSettings shake)
    : _camera(camera), _shake(shake) {}

void CameraController::OnCloned(const Engine::CloneMap& map) {
    _camera = map.Remap(_camera);
    _isShaking = false;
    _shakeTween = {};
}

void CameraController::OnEnable() {
    GetTransform().SetPosition(glm::vec3(0.0f));
    _zoom = _targetZoom = 1.0f;
    _framedFor = _aspectFor = -1.0f;
    _snapZoom = true;
    if (Engine::Camera* camera = _camera.Get()) {
        // Taken now, with no shake running: the camera's place on the rig at zoom 1.
        _baseOffset = camera->GetTransform().GetLocalPosition();
        _baseRotation = camera->GetTransform().GetLocalRotation();
        _poseKnown = true;
        // What lies past the drawn ground melts into the fog instead of showing the clear colour.
        _savedBackground = camera->GetBackgroundColor();
        if (Engine::RenderSettings::FogEnabled)
            camera->SetBackgroundColor({Engine::RenderSettings::FogColor, 1.0f});
    }
}

// A shake cut short by the level's end lands the camera back where it sat on the rig.
void CameraController::OnDisable() {
    _shakeTween.Complete();
    _isShaking = false;
    if (Engine::Camera* camera = _camera.Get(); camera && _poseKnown)
        camera->SetBackgroundColor(_savedBackground);
}

CameraPose CameraController::Pose() const {
    CameraPose pose;
    pose.Offset = _baseOffset;
    pose.Rotation = _baseRotation;
    if (const Engine::Camera* camera = _camera.Get()) {
        pose.FieldOfView = camera->GetFieldOfView();
        pose.Aspect = camera->Aspect();
    }
    return pose;
}

CameraBounds CameraController::ViewBounds() const {
    if (!_poseKnown) return Bounds;
    return CameraFraming::ViewBounds(Bounds, Ground, CameraFraming::Footprint(Pose(), _zoom));
}

void CameraController::UpdateZoom() {
    if (!_poseKnown) return;
    const CameraPose pose = Pose();
    // Worked out again only when what it depends on changed: a weapon change, a new screen shape.
    if (FramedRadius != _framedFor || pose.Aspect != _aspectFor) {
        _framedFor = FramedRadius;
        _aspectFor = pose.Aspect;
        _targetZoom = CameraFraming::ZoomToFrame(pose, FramedRadius, Margins, kMaxZoom);
    }
    if (_snapZoom) {
        _zoom = _targetZoom;
        _snapZoom = false;
        return;
    }
    // Unscaled: the ease keeps its pace through the slow motion of the survivor's fall.
    const float step = 1.0f - std::exp(-kZoomRate * Engine::Time::UnscaledDeltaTime());
    _zoom += (_targetZoom - _zoom) * step;
    if (std::abs(_targetZoom - _zoom) < 1e-4f) _zoom = _targetZoom;
}

void CameraController::LateUpdate() { Follow(); }

void CameraController::Follow() {
    Engine::Transform* player = Player.Get();
    if (!player) return;
    Engine::Transform& rig = GetTransform();
    UpdateZoom();
    // The rig backs away along the camera's own offset, so the camera never turns and the shake
    // (which moves the camera on the rig) is left alone.
    const glm::vec3 target = ViewBounds().ClampXZ(player->GetPosition()) + _baseOffset * (_zoom - 1.0f);
    const float s = std::clamp(Sensitivity, 0.0f, 1.0f);
    const glm::vec3 current = rig.GetPosition();
    rig.SetPosition(current + (target - current) * s);
}

void CameraController::Shake() {
    if (_isShaking || !_shakeEnabled) return;
    Engine::Camera* camera = _camera.Get();
    if (!camera) return;
    _isShaking = true;
    // Owned by the rig: a rig destroyed mid-shake is never called back.
    _shakeTween = Engine::DOShakePosition(camera->GetTransform(), _shake.Duration, glm::vec3(_shake.Strength),
                                          _shake.Vibrato, 90.0f, true, Engine::ShakeRandomness::Full)
                      .SetOwner(*this)
                      .OnComplete([this] { _isShaking = false; });
}

}  // namespace Game::Level
