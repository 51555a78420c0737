#include "engine/scene/Rotation.h"

#include <algorithm>
#include <cmath>

namespace Engine::Rotation {

namespace {

// Degrees in [0, 360), with values a rounding step below 360 read as 0.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f - 1e-4f) wrapped = 0.0f;
    return wrapped;
}

}  // namespace

glm::quat Euler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat x = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat y = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat z = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(y * x * z);  // roll first, then pitch, then yaw
}

// Inverse of Euler: M = Ry * Rx * Rz, so M[1][2] = -sin(x).
glm::vec3 EulerAngles(const glm::quat& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&m](int row, int column) { return m[column][row]; };  // glm is column-major
    const float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; keep roll 0.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    const glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    return {WrapDegrees(degrees.x), WrapDegrees(degrees.y), WrapDegrees(degrees.z)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 direction = glm::normalize(forward);
    glm::vec3 upHint = glm::dot(up, up) > 1e-12f ? glm::normalize(up) : glm::vec3(0, 1, 0);
    if (std::abs(glm::dot(direction, upHint)) > 0.9999f) {
        // Along the up hint any roll will do.
        upHint = std::abs(direction.z) < 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    }
    return glm::normalize(glm::quatLookAtLH(direction, upHint));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    const float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return dot > 1.0f - 1e-6f ? 0.0f : glm::degrees(std::acos(dot) * 2.0f);
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

float DeltaAngle(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta <= -180.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

}  // namespace Engine::Rotation
