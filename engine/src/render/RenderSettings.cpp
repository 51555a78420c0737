/*
 * Holds the shared sun, ambient, fog and shadow values as static state, from which Renderer takes
 * its fallback clear colour and its first shadow map size.
 */
#include "engine/render/RenderSettings.h"

namespace Engine {

SunLight RenderSettings::Sun;
glm::vec3 RenderSettings::AmbientSky{0.55f, 0.58f, 0.66f};
glm::vec3 RenderSettings::AmbientGround{0.36f, 0.30f, 0.24f};
bool RenderSettings::FogEnabled = true;
glm::vec3 RenderSettings::FogColor{0.78f, 0.72f, 0.64f};
float RenderSettings::FogStart = 25.0f;
float RenderSettings::FogEnd = 80.0f;
float RenderSettings::ShadowDistance = 40.0f;
glm::vec2 RenderSettings::ShadowReceiverHeights{-1e6f, 1e6f};
int RenderSettings::ShadowMapSize = 1024;

// Repeats the initialisers above, so a default changed there must change here too, or a reset
// would differ from a fresh start.
void RenderSettings::Reset() {
    Sun = SunLight{};
    AmbientSky = {0.55f, 0.58f, 0.66f};
    AmbientGround = {0.36f, 0.30f, 0.24f};
    FogEnabled = true;
    FogColor = {0.78f, 0.72f, 0.64f};
    FogStart = 25.0f;
    FogEnd = 80.0f;
    ShadowDistance = 40.0f;
    ShadowReceiverHeights = {-1e6f, 1e6f};
    ShadowMapSize = 1024;
}

}  // namespace Engine
