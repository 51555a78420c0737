#pragma once
// The lighting of the world: one directional sun (with its shadow map), hemispheric ambient
// light (sky colour from above, ground colour from below) and linear distance fog. A Light
// component, while enabled, writes its values into Sun each frame; without one the defaults
// below light the scene. Main thread only.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

struct SunLight {
    glm::vec3 Direction{0.35f, -0.8f, 0.45f};  // where the light travels (normalised on use)
    glm::vec3 Color{1.0f, 0.95f, 0.85f};
    float Intensity = 1.0f;
    bool Enabled = true;
    bool Shadows = true;
    float ShadowStrength = 0.75f;  // 0: no darkening, 1: shadowed surfaces get ambient only
};

struct RenderSettings {
    static SunLight Sun;
    static glm::vec3 AmbientSky;
    static glm::vec3 AmbientGround;
    static bool FogEnabled;
    static glm::vec3 FogColor;
    static float FogStart;  // world units from the camera where fog begins
    static float FogEnd;    // ... and where it is total
    // Shadows cover this far from the camera (world units); farther surfaces are unshadowed.
    static float ShadowDistance;
    // World heights (min, max) between which surfaces receive shadows: the shadow map covers
    // only the part of the view between them, so a view looking down at the ground spends no
    // texels on the space under it. Casters above still throw their shadows in.
    static glm::vec2 ShadowReceiverHeights;
    static int ShadowMapSize;  // texels per side; applied when the renderer starts

    static void Reset();  // back to the defaults above
};

}  // namespace Engine
