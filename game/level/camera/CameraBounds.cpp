/*
 * Limits a point to the box's x and z ranges; Extents must not be negative, since std::clamp needs
 * low <= high.
 */
#include "game/level/camera/CameraBounds.h"

#include <algorithm>

namespace Game::Level {

glm::vec3 CameraBounds::ClampXZ(const glm::vec3& point) const {
    return {std::clamp(point.x, Center.x - Extents.x, Center.x + Extents.x), point.y,
            std::clamp(point.z, Center.z - Extents.z, Center.z + Extents.z)};
}

}  // namespace Game::Level
