#pragma once
// The geometry of the level camera's framing, kept apart from the rig so it can be checked with
// plain numbers: how far the camera must back away along its own offset to keep a ring on the
// ground around the rig on screen, what part of the ground the view then covers, and the rig
// positions that keep that view over the drawn ground.
//
//   CameraPose pose{camera.LocalPosition, camera.LocalRotation, 45, 16.0f / 9};
//   float zoom = CameraFraming::ZoomToFrame(pose, 15, {});     // camera at Offset * zoom
//   CameraBounds limits = CameraFraming::ViewBounds(level, ground, CameraFraming::GroundFootprint(pose,
//   zoom));

#include "game/level/camera/CameraBounds.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Game::Level {

// The camera relative to its rig (the rig standing on the ground, unturned).
struct CameraPose {
    glm::vec3 Offset{0.0f, 19.0f, -15.0f};  // camera position relative to the rig, world units
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float FieldOfView = 45.0f;    // vertical, degrees
    float Aspect = 16.0f / 9.0f;  // width / height
};

// Room kept free at the screen's edges, as shares of the half-screen (0.1 = a tenth of the way
// from the edge to the centre). The top keeps clear of the play HUD's bar.
struct FramingMargins {
    float Side = 0.05f;
    float Top = 0.26f;
    float Bottom = 0.06f;
};

// The ground the view covers with the rig at the origin: a trapezoid from the near edge (the
// screen's bottom, z < 0) to the far edge (the top), each with its half-width.
struct GroundFootprint {
    float NearZ = 0.0f;
    float FarZ = 0.0f;
    float NearHalfWidth = 0.0f;
    float FarHalfWidth = 0.0f;
};

namespace CameraFraming {

// Where `point` (relative to the rig) lands, in normalised screen units (-1..1 on each axis
// when on screen); z is the depth in front of the camera (<= 0: behind it).
glm::vec3 Project(const CameraPose& pose, float zoom, const glm::vec3& point);

// Whether the ground ring of `radius` round the rig stands on screen inside the margins.
bool RingFits(const CameraPose& pose, float zoom, float radius, const FramingMargins& margins);

// The smallest zoom >= 1 (and <= maxZoom) at which the ring fits; maxZoom when none does.
float ZoomToFrame(const CameraPose& pose, float radius, const FramingMargins& margins, float maxZoom = 2.0f);

// The ground (y = 0) the view covers at `zoom`, the rig at the origin.
GroundFootprint Footprint(const CameraPose& pose, float zoom);

// The rig positions within `level` (the level's own bounds) that keep the footprint over
// `ground` (the drawn ground); on an axis where the footprint is wider than the ground, the
// middle of what `level` allows that is nearest the ground's middle. A ground of zero extents
// limits nothing.
CameraBounds ViewBounds(const CameraBounds& level, const CameraBounds& ground,
                        const GroundFootprint& footprint);

}  // namespace CameraFraming

}  // namespace Game::Level
