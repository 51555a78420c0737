#include "game/level/camera/CameraController.h"

#include "engine/render/Camera.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Game::Level {

CameraController::CameraController(Engine::Camera* camera, ShakeSettings shake)
    : _camera(camera), _shake(shake) {}

void CameraController::OnCloned(const Engine::CloneMap& map) {
    _camera = map.Remap(_camera);
    _isShaking = false;
    _shakeTween = {};
}

void CameraController::OnEnable() { GetTransform().SetPosition(glm::vec3(0.0f)); }

// A shake cut short by the level's end lands the camera back where it sat on the rig.
void CameraController::OnDisable() {
    _shakeTween.Complete();
    _isShaking = false;
}

void CameraController::LateUpdate() { Follow(); }

void CameraController::Follow() {
    Engine::Transform* player = Player.Get();
    if (!player) return;
    Engine::Transform& rig = GetTransform();
    const glm::vec3 target = Bounds.ClampXZ(player->GetPosition());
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
