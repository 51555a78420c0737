#pragma once
// Products and inverses of affine matrices (bottom row 0, 0, 0, 1), as every node, bone and
// body placement is. They give the same numbers as the general 4x4 forms for such matrices
// (the skipped terms multiply by or add exact zeros) at about half the cost, and the inverses
// avoid a general 4x4 inverse where a placement's is asked for every frame.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine::Affine {

// a * b: 36 multiplications instead of 64.
inline glm::mat4 Mul(const glm::mat4& a, const glm::mat4& b) {
    const glm::vec3 a0(a[0]), a1(a[1]), a2(a[2]), a3(a[3]);
    glm::mat4 r;
    for (int c = 0; c < 3; ++c) r[c] = glm::vec4(a0 * b[c].x + a1 * b[c].y + a2 * b[c].z, 0.0f);
    r[3] = glm::vec4(a0 * b[3].x + a1 * b[3].y + a2 * b[3].z + a3, 1.0f);
    return r;
}

// translate(position) * rotate(rotation) * scale(scale), built directly.
inline glm::mat4 Compose(const glm::vec3& position, const glm::quat& rotation,
                         const glm::vec3& scale = glm::vec3(1.0f)) {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

// The inverse of any affine matrix (scaled or sheared included): the 3x3 part's inverse and the
// translation taken back through it.
inline glm::mat4 Inverse(const glm::mat4& m) {
    const glm::mat3 inv = glm::inverse(glm::mat3(m));
    glm::mat4 r(inv);
    r[3] = glm::vec4(-(inv * glm::vec3(m[3])), 1.0f);
    return r;
}

// The inverse of a rigid placement (rotation and translation only): the transposed rotation.
inline glm::mat4 RigidInverse(const glm::mat4& m) {
    const glm::mat3 inv = glm::transpose(glm::mat3(m));
    glm::mat4 r(inv);
    r[3] = glm::vec4(-(inv * glm::vec3(m[3])), 1.0f);
    return r;
}

}  // namespace Engine::Affine
