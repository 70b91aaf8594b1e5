// Positions and headings on the ground for the sandbox's tests: a tolerant comparison of points that says
// where they differ, the heading of a transform and the direction of a yaw.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Transform.h"

namespace testing_support {

inline constexpr float kNear = 1e-3f;

inline std::string Text(const platform::Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

inline testing::AssertionResult Near(const platform::Vector3& a, const platform::Vector3& b, float tolerance) {
    const platform::Vector3 d = glm::abs(a - b);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << Text(a) << " is not within " << tolerance << " of " << Text(b);
}

// The heading of a transform as a unit direction on the ground.
inline platform::Vector3 Heading(const platform::Transform& t) {
    return t.forward();
}

inline platform::Vector3 Direction(float yawDegrees) {
    return platform::EulerDegrees({0.0f, yawDegrees, 0.0f}) * platform::Vector3(0, 0, 1);
}

}  // namespace testing_support
