#pragma once
// A box of the world given by its centre and half-extents; the camera rig uses its x and z
// ranges only.

#include <glm/vec3.hpp>

namespace Game::Level {

struct CameraBounds {
    glm::vec3 Center{0.0f};
    glm::vec3 Extents{0.0f};

    // `point` with x and z clamped into the box's ranges; y as it is.
    glm::vec3 ClampXZ(const glm::vec3& point) const;
};

}  // namespace Game::Level
