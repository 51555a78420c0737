/*
 * Keeps the enabled lights in a registry and copies a light's values into the global
 * RenderSettings::Sun. Enabling a light only registers it; the settings change when Apply runs.
 */
#include "engine/render/Light.h"

#include "Registry.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
Detail::Registry<Light> g_lights;
}

// The registry's front light, or null when none is enabled.
Light* Light::Sun() { return g_lights.Items().empty() ? nullptr : g_lights.Items().front(); }

void Light::Apply() const {
    SunLight& sun = RenderSettings::Sun;
    sun.Direction = GetTransform().Forward();
    sun.Color = Color;
    sun.Intensity = Intensity;
    sun.Shadows = Shadows;
    sun.ShadowStrength = ShadowStrength;
    sun.Enabled = true;
}

void Light::OnEnable() { g_lights.Add(this); }

void Light::OnDisable() {
    g_lights.Remove(this);
    // The level's light switched off darkens the level (ambient light stays).
    if (g_lights.Items().empty()) RenderSettings::Sun.Enabled = false;
}

}  // namespace Engine
