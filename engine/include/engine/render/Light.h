#pragma once
// The sun: a directional light shining along its object's forward axis. While enabled it writes
// its direction, colour and shadow settings into RenderSettings::Sun every frame; when the last
// enabled Light goes, the sun goes dark (ambient light remains).

#include "engine/render/RenderSettings.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class Light : public Behaviour {
public:
    glm::vec3 Color{1.0f, 0.95f, 0.85f};
    float Intensity = 1.0f;
    bool Shadows = true;
    float ShadowStrength = 0.75f;

    // The enabled light that lights the world (the first enabled), or nullptr.
    static Light* Sun();
    // Copies this light into RenderSettings::Sun (the renderer calls it at collection).
    void Apply() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
