// The frame's view volumes, for leaving out skinned units no camera draws.

#include "ViewVolumes.h"

#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace Engine::Detail {

namespace {

// The farthest a caster's sweep goes: as far as the shadow fit reaches towards the sun.
constexpr float kLongestShadow = 60.0f;

}  // namespace

// The longest matrix column is the largest axis scale, so the sphere still covers a mesh stretched
// unevenly. Bounds of radius 1 under scale (1, 2, 1) give radius 2, or 3 when skinned.
Sphere InstanceSphere(const Mesh& mesh, const glm::mat4& world) {
    const Bounds& b = mesh.GetBounds();
    const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                  glm::length(glm::vec3(world[2]))});
    return {glm::vec3(world * glm::vec4(b.Center(), 1.0f)),
            b.Radius() * scale * (mesh.IsSkinned() ? 1.5f : 1.0f)};
}

void ViewVolumes::Reset(const std::vector<CameraView>& cameras, const std::vector<CameraView>& more,
                        glm::ivec2 screen) {
    _volumes.clear();
    const glm::vec3 d = RenderSettings::Sun.Direction;
    // Normalizing a zero vector would give NaN, so a missing direction counts as straight down.
    _sun = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0, -1, 0);
    _lowestReceiver = RenderSettings::ShadowReceiverHeights.x;
    for (const CameraView& camera : cameras) Add(camera, screen);
    for (const CameraView& camera : more) Add(camera, screen);
}

void ViewVolumes::Add(const CameraView& camera, glm::ivec2 screen) {
    const glm::ivec2 target =
        camera.Target ? glm::ivec2(camera.Target->Width(), camera.Target->Height()) : screen;
    const glm::vec4 viewport = camera.PixelViewport(target);
    // Also keeps a zero height out of the aspect ratio below.
    if (viewport.z < 1.0f || viewport.w < 1.0f) return;  // draws nothing
    const SunLight& sun = RenderSettings::Sun;
    _volumes.push_back({FrustumOf(camera.Lens.Matrix(viewport.z / viewport.w) * camera.ViewMatrix()),
                        camera.CullingMask,
                        camera.Shadows && sun.Enabled && sun.Shadows && sun.Intensity > 0.0f});
}

bool ViewVolumes::MayDraw(const Sphere& sphere, int layer) const {
    // The clamp keeps the shift within 32 bits; layer 40 is tested as layer 31.
    const std::uint32_t bit = 1u << std::clamp(layer, 0, 31);
    // Down the sun's direction to the lowest receiver: where the unit's shadow can fall.
    const float fall =
        _sun.y < -1e-3f ? (sphere.Center.y + sphere.Radius - _lowestReceiver) / -_sun.y : kLongestShadow;
    // A sphere whose top is 3 above the lowest receiver, under a sun direction with y -0.5, is
    // swept 6 units. A nearly level or rising sun takes the full 60, and a sphere wholly below the
    // receiver is not swept.
    const glm::vec3 shadowEnd = sphere.Center + _sun * std::clamp(fall, 0.0f, kLongestShadow);
    for (const Volume& volume : _volumes) {
        if (!(volume.Mask & bit)) continue;
        bool inside = true;
        for (const glm::vec4& plane : volume.Planes) {
            float distance = glm::dot(glm::vec3(plane), sphere.Center) + plane.w;
            // Distance to a plane changes linearly along the sweep, so its greatest value lies at
            // one of the two ends.
            if (volume.Shadows)
                distance = std::max(distance, glm::dot(glm::vec3(plane), shadowEnd) + plane.w);
            // Planes face inwards: beyond one by more than the radius means wholly outside.
            if (distance < -sphere.Radius) {
                inside = false;
                break;
            }
        }
        if (inside) return true;
    }
    return false;
}

}  // namespace Engine::Detail
