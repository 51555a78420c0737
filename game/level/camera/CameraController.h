#pragma once
// The camera rig of the game scene: while a level runs it follows the character inside the
// level's camera bounds, and it shakes the camera when the character is hit. The camera is a
// child of the rig; the shake moves the camera, the follow moves the rig, so they never fight.
//
//   rig.Bounds = level.CameraBoundsOfLevel();
//   rig.Player = Engine::Handle<Engine::Transform>(&character.GetTransform());
//   rig.SetEnabled(true);      // jumps to the world origin, then follows every frame
//   rig.Shake();               // a hit; hits during a running shake change nothing
//   rig.FramedRadius = 15;     // eases out until a ring of 15 round the character is on screen
//
// The camera backs away along its own offset from the rig (never turns), at most kMaxZoom times
// as far, easing there at kZoomRate; the rig's bounds then narrow so that the view stays over the
// level's drawn ground (Ground). While a level runs the camera clears to the fog's colour.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "game/level/camera/CameraBounds.h"
#include "game/level/camera/CameraFraming.h"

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
    // The ground drawn round the level, which the view stays over (zero extents: no limit).
    CameraBounds Ground;
    // Ground radius round the followed node kept on screen (the held weapon's reach); 0 keeps the
    // camera at its place on the rig.
    float FramedRadius = 0.0f;
    FramingMargins Margins;
    static constexpr float kMaxZoom = 1.9f;
    static constexpr float kZoomRate = 3.5f;  // share of the way per second (exponential ease)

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

    // How far the camera stands from the rig, as a multiple of its place in the scene, and where
    // the ease is heading for the FramedRadius and the screen's shape.
    float Zoom() const { return _zoom; }
    float TargetZoom() const { return _targetZoom; }
    // The camera's place relative to the rig at zoom 1, and the screen's shape now.
    CameraPose Pose() const;
    // Bounds narrowed for the view at the current zoom.
    CameraBounds ViewBounds() const;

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
    void UpdateZoom();

    glm::vec3 _baseOffset{0.0f};
    glm::quat _baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _poseKnown = false;
    bool _snapZoom = true;
    float _zoom = 1.0f;
    float _targetZoom = 1.0f;
    float _framedFor = -1.0f, _aspectFor = -1.0f;  // what _targetZoom was worked out for
    glm::vec4 _savedBackground{0.0f};
};

}  // namespace Game::Level
