// Euler angle conversions.
#include "platform/Math.h"

#include <cmath>

namespace platform {

// Converts between Euler angles in degrees and quaternions. The rightmost factor of the product
// acts first, so the order is z, x, y; ToEulerDegrees reads the angles back from the matrix of
// that product.
Quaternion EulerDegrees(const Vector3& d) {
    const Vector3 r = glm::radians(d);
    const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 ToEulerDegrees(const Quaternion& q) {
    // Inverse of qy * qx * qz (YXZ order).
    const glm::mat3 m = glm::mat3_cast(q);
    const float sx = -m[2][1];
    float x, y, z;
    // Near x = 90 or -90 degrees, y and z turn about the same axis, so z becomes 0 and y takes the
    // whole turn.
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace platform
