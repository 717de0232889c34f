#include "engine/core/EulerAngles.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

glm::quat QuatFromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod of a tiny negative number can round up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

glm::vec3 EulerFromQuat(const glm::quat& rotation) {
    // With R = Ry * Rx * Rz: R(1,2) = -sin x, R(0,2)/R(2,2) give y and R(1,0)/R(1,1) give z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&m](int row, int col) { return m[col][row]; };
    const float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return glm::vec3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
                     WrapDegrees(glm::degrees(z)));
}

} // namespace engine
