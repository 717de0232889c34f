#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Euler angles in degrees, applied about z, then x, then y (so q = qy * qx * qz).
glm::quat QuatFromEuler(glm::vec3 degrees);
// The inverse of QuatFromEuler, each angle read back in [0, 360).
glm::vec3 EulerFromQuat(const glm::quat& rotation);
// An angle in degrees wrapped into [0, 360).
float WrapDegrees(float degrees);

} // namespace engine
