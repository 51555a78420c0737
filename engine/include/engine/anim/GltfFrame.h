#pragma once
// The change of frame between glTF files (right-handed) and the engine (left-handed): a mirror
// on X. It is its own inverse, so the loader and the art generator share it both ways.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine::Anim::GltfFrame {

inline glm::vec3 Mirror(const glm::vec3& v) { return {-v.x, v.y, v.z}; }

// S R S with S = diag(-1, 1, 1): the rotation axis mirrors and flips, the angle stays.
inline glm::quat Mirror(const glm::quat& q) { return glm::quat(q.w, q.x, -q.y, -q.z); }

inline glm::mat4 Mirror(const glm::mat4& m) {
    glm::mat4 r = m;
    for (int c = 0; c < 4; ++c) {
        r[c][0] = -r[c][0];  // S on the left negates row 0
        r[0][c] = -r[0][c];  // S on the right negates column 0 (row 0 column 0 flips back)
    }
    return r;
}

}  // namespace Engine::Anim::GltfFrame
