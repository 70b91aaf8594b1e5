// Math types of the engine: GLM vectors and quaternions, plus a plain RGBA colour.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 0xRRGGBB.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        return Color(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha);
    }
    bool operator==(const Color&) const = default;
};

enum class Space { World, Self };

// Euler angles in degrees (x, y, z), applied as in the usual game-engine convention: z, then x, then y.
Quaternion EulerDegrees(const Vector3& degrees);
Vector3 ToEulerDegrees(const Quaternion& q);

}  // namespace platform
