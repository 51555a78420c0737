#pragma once
// A picture in the UI atlas: its texels, its nine-slice border and its density.

#include "engine/ui/TextureAtlas.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace Engine::UI {

struct Sprite {
    std::string name;
    AtlasRegion region;
    // Nine-slice border in texels: left, bottom, right, top. Zero means no slicing.
    glm::vec4 border{0.0f};
    // Texels per UI unit: the theme is drawn at 2 texels per unit, so it stays sharp on screens
    // up to twice the reference resolution.
    float pixelsPerUnit = 1.0f;

    glm::vec2 Size() const { return {region.width / pixelsPerUnit, region.height / pixelsPerUnit}; }
    float Aspect() const { return region.height > 0 ? float(region.width) / float(region.height) : 1.0f; }
};

}  // namespace Engine::UI
