#pragma once
// The camera rig of the game scene: while a level runs it follows the character inside the
// level's camera bounds, and it shakes the camera when the character is hit. The camera is a
// child of the rig; the shake moves the camera, the follow moves the rig, so they never fight.
//
//   rig.Bounds = level.CameraBoundsOfLevel();
//   rig.Player = Engine::Handle<Engine::Transform>(&character.GetTransform());
//   rig.SetEnabled(true);      // jumps to the world origin, then follows every frame
//   rig.Shake();               // a hit; hits during a running shake change nothing

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "game/level/camera/CameraBounds.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Game::Level {

struct ShakeSettings {
    int Vibrato = 10;       // vibrations over the shake
    float Duration = 0.3f;  // seconds
    float Strength = 0.3f;  // largest offset on each axis, world units
};

class CameraController : public Engine::Behaviour {
public:
    CameraBounds Bounds;
    // Share of the distance to the target covered per frame, used clamped to [0, 1].
    float Sensitivity = 0.1f;
    Engine::Handle<Engine::Transform> Player;

    CameraController() = default;
    CameraController(Engine::Camera* camera, ShakeSettings shake);

    Engine::Camera* Camera() const { return _camera.Get(); }
    const ShakeSettings& ShakeValues() const { return _shake; }

    // Shakes the camera unless a shake is running or screen shake is switched off.
    void Shake();
    bool IsShaking() const { return _isShaking; }

    // The settings' screen-shake switch (on by default).
    void SetShakeEnabled(bool enabled) { _shakeEnabled = enabled; }
    bool IsShakeEnabled() const { return _shakeEnabled; }

    // One follow step towards the player (what every frame does while enabled).
    void Follow();

    void OnCloned(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool _isShaking = false;
    Engine::Handle<Engine::Camera> _camera;
    ShakeSettings _shake;
    bool _shakeEnabled = true;
    Engine::Tween _shakeTween;
};

}  // namespace Game::Level
