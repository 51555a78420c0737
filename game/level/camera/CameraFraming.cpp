/*
 * Works out how far the camera must back away to show a ground ring, and where its rig may then
 * stand. The zoom search projects points of the ring at trial distances until it closes in on the
 * nearest one that fits. The chosen zoom gives the ground footprint, which in turn narrows the
 * level's bounds on x and z separately. Nothing is stored between calls.
 */
#include "game/level/camera/CameraFraming.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace Game::Level::CameraFraming {

namespace {

constexpr int kRingPoints = 48;

// The range [lo, hi] of rig positions on one axis, narrowed to keep [rig + from, rig + to]
// inside [groundLo, groundHi].
void Narrow(float& lo, float& hi, float from, float to, float groundLo, float groundHi) {
    // The rig positions that keep both view edges on the ground: for ground from -30 to 30 and a
    // view reaching from -10 to 14, they run from -20 to 16.
    const float allowLo = groundLo - from, allowHi = groundHi - to;
    if (allowLo > allowHi) {
        // Wider than the ground: centre it on the ground as far as the level lets.
        const float middle = std::clamp((allowLo + allowHi) * 0.5f, lo, hi);
        lo = hi = middle;
        return;
    }
    const float newLo = std::max(lo, allowLo), newHi = std::min(hi, allowHi);
    if (newLo <= newHi) {
        lo = newLo;
        hi = newHi;
    } else {
        // The level's range lies wholly outside what keeps the view on the ground: its nearest end.
        lo = hi = newLo > hi ? hi : lo;
    }
}

}  // namespace

glm::vec3 Project(const CameraPose& pose, float zoom, const glm::vec3& point) {
    const glm::vec3 d = point - pose.Offset * zoom;
    const glm::vec3 right = pose.Rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = pose.Rotation * glm::vec3(0, 1, 0);
    const glm::vec3 forward = pose.Rotation * glm::vec3(0, 0, 1);
    const float depth = glm::dot(d, forward);
    const float t = std::tan(glm::radians(pose.FieldOfView) * 0.5f);
    // Returns before the divisions below, which need a positive depth; callers must check z before
    // trusting x and y.
    if (depth <= 1e-4f) return {0.0f, 0.0f, depth};
    return {glm::dot(d, right) / (depth * t * pose.Aspect), glm::dot(d, up) / (depth * t), depth};
}

bool RingFits(const CameraPose& pose, float zoom, float radius, const FramingMargins& margins) {
    for (int i = 0; i < kRingPoints; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kRingPoints;
        const glm::vec3 p = Project(pose, zoom, {std::cos(a) * radius, 0.0f, std::sin(a) * radius});
        // With the default margins a point passes for x within -0.95 to 0.95 and y within -0.94 to
        // 0.74.
        if (p.z <= 0.0f || std::abs(p.x) > 1.0f - margins.Side || p.y > 1.0f - margins.Top ||
            p.y < -1.0f + margins.Bottom)
            return false;
    }
    return true;
}

float ZoomToFrame(const CameraPose& pose, float radius, const FramingMargins& margins, float maxZoom) {
    if (radius <= 0.0f || RingFits(pose, 1.0f, radius, margins)) return 1.0f;
    if (!RingFits(pose, maxZoom, radius, margins)) return maxZoom;
    // From here hi fits and lo does not, and each halving keeps it so. Returning hi therefore
    // gives a zoom that passed the test, not one just short of it.
    float lo = 1.0f, hi = maxZoom;
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (RingFits(pose, mid, radius, margins) ? hi : lo) = mid;
    }
    return hi;
}

GroundFootprint Footprint(const CameraPose& pose, float zoom) {
    const glm::vec3 eye = pose.Offset * zoom;
    const glm::vec3 right = pose.Rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = pose.Rotation * glm::vec3(0, 1, 0);
    const glm::vec3 forward = pose.Rotation * glm::vec3(0, 0, 1);
    const float t = std::tan(glm::radians(pose.FieldOfView) * 0.5f);
    GroundFootprint out;
    for (int edge = 0; edge < 2; ++edge) {
        const float ny = edge == 0 ? -1.0f : 1.0f;
        // The ray through the right-hand corner of the edge, one unit deep along forward. Its x
        // stands for both sides, which needs a camera centred on the rig and not turned sideways.
        const glm::vec3 ray = forward + up * (ny * t) + right * (t * pose.Aspect);
        // A ray that never comes down to the ground reaches as far as the fog lets anything show.
        const float s = ray.y < -1e-3f ? eye.y / -ray.y : 200.0f;
        const glm::vec3 hit = eye + ray * s;
        if (edge == 0) {
            out.NearZ = hit.z;
            out.NearHalfWidth = std::abs(hit.x);
        } else {
            out.FarZ = hit.z;
            out.FarHalfWidth = std::abs(hit.x);
        }
    }
    return out;
}

CameraBounds ViewBounds(const CameraBounds& level, const CameraBounds& ground,
                        const GroundFootprint& footprint) {
    float xLo = level.Center.x - level.Extents.x, xHi = level.Center.x + level.Extents.x;
    float zLo = level.Center.z - level.Extents.z, zHi = level.Center.z + level.Extents.z;
    if (ground.Extents.x > 0.0f && ground.Extents.z > 0.0f) {
        // The wider edge stands for the whole trapezoid, so the narrower one stays over the ground
        // too.
        const float halfWidth = std::max(footprint.NearHalfWidth, footprint.FarHalfWidth);
        Narrow(xLo, xHi, -halfWidth, halfWidth, ground.Center.x - ground.Extents.x,
               ground.Center.x + ground.Extents.x);
        Narrow(zLo, zHi, footprint.NearZ, footprint.FarZ, ground.Center.z - ground.Extents.z,
               ground.Center.z + ground.Extents.z);
    }
    CameraBounds out;
    // A range narrowed to one point gives a zero extent, which pins the rig on that axis.
    out.Center = {(xLo + xHi) * 0.5f, level.Center.y, (zLo + zHi) * 0.5f};
    out.Extents = {(xHi - xLo) * 0.5f, level.Extents.y, (zHi - zLo) * 0.5f};
    return out;
}

}  // namespace Game::Level::CameraFraming
