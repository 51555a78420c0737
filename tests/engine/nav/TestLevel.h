#pragma once
// A small level for navigation tests and benchmarks: a 40 × 40 m ground with boxes for props.

#include "engine/nav/NavGeometry.h"

#include <vector>

namespace Engine::Nav::Testing {

struct Prop {
    glm::vec3 Center;
    glm::vec3 HalfExtents;
    bool Contains(const glm::vec3& p, float margin = 0.0f) const {
        return p.x > Center.x - HalfExtents.x - margin && p.x < Center.x + HalfExtents.x + margin &&
               p.z > Center.z - HalfExtents.z - margin && p.z < Center.z + HalfExtents.z + margin;
    }
};

// A wall across the middle (x from -8 to 8 at z = 0) and crates scattered around.
inline std::vector<Prop> LevelProps() {
    return {
        {{0.0f, 1.0f, 0.0f}, {8.0f, 1.0f, 0.5f}},      {{-12.0f, 0.75f, 10.0f}, {1.5f, 0.75f, 1.5f}},
        {{12.0f, 0.75f, 10.0f}, {1.5f, 0.75f, 1.5f}},  {{-12.0f, 0.75f, -10.0f}, {1.5f, 0.75f, 1.5f}},
        {{12.0f, 0.75f, -10.0f}, {1.5f, 0.75f, 1.5f}}, {{0.0f, 0.75f, 12.0f}, {2.0f, 0.75f, 1.0f}},
        {{0.0f, 0.75f, -12.0f}, {2.0f, 0.75f, 1.0f}},  {{6.0f, 0.75f, 6.0f}, {1.0f, 0.75f, 1.0f}},
        {{-6.0f, 0.75f, -6.0f}, {1.0f, 0.75f, 1.0f}},
    };
}

inline NavGeometry LevelGeometry() {
    NavGeometry geometry;
    geometry.AddBox({0.0f, -0.5f, 0.0f}, {20.0f, 0.5f, 20.0f});
    for (const Prop& prop : LevelProps()) geometry.AddBox(prop.Center, prop.HalfExtents);
    return geometry;
}

}  // namespace Engine::Nav::Testing
