#pragma once
// Rotation helpers in the engine's conventions (left-handed, degrees at the API, Euler angles
// applied Z, then X, then Y): what game code needs to turn things without writing quaternion
// algebra itself.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine::Rotation {

// The rotation of Euler angles in degrees (roll about Z, then pitch about X, then yaw about Y).
glm::quat Euler(const glm::vec3& degrees);
inline glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }
// Euler angles of a rotation, each in [0, 360).
glm::vec3 EulerAngles(const glm::quat& rotation);

// The rotation whose forward (+Z) is `forward` and whose up leans toward `up`. A zero forward
// gives the identity; a forward along `up` picks another up.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// The angle in degrees between two rotations, in [0, 180]; 0 when their dot product is within
// 0.000001 of 1.
float Angle(const glm::quat& a, const glm::quat& b);
// Turns `from` toward `to` by at most `maxDegrees` (reaching `to` when it is nearer).
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// The signed smallest difference from angle `from` to angle `to` in degrees, in (-180, 180].
float DeltaAngle(float from, float to);

}  // namespace Engine::Rotation
