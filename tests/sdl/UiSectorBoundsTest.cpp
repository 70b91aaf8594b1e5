// The scissor a radial fill is drawn under: every pixel the UI shader gives any of a sector's colour lies
// inside its bounds, for slivers, quarters, halves and nearly whole turns of round and long boxes (a
// pixel cut off there would be missing from a dial), and the bounds of a small slice are much less than
// the box (else the scissor saves nothing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/gl/UiRenderer.h"

namespace platform {
namespace {

// The UI shader's coverage of a pixel centre p (from the box's centre, y down) by a Radial360 fill.
float ShaderCover(Vector2 p, Vector2 half, float radius, float fillAmount) {
    constexpr float kPi = 3.14159265f;
    const float r = std::min(radius, std::min(half.x, half.y));
    const Vector2 q = glm::abs(p) - half + r;
    const float d = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
    float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
    float a = std::atan2(p.x, -p.y);
    if (a < 0.0f) a += 2.0f * kPi;
    cover *= std::clamp((fillAmount * 2.0f * kPi - a) * std::max(glm::length(p), 1.0f) + 0.5f, 0.0f, 1.0f);
    return cover;
}

struct SectorCase {
    std::string name;
    Vector2 half;
    float radius;
    float fillAmount;
};

TEST(UiSectorBounds, HoldEveryPixelTheShaderColours) {
    const SectorCase cases[] = {
        {"a dial's twelfth", {165, 165}, 165, 1.0f / 12.0f},
        {"a sliver", {165, 165}, 165, 0.01f},
        {"a quarter", {165, 165}, 165, 0.25f},
        {"just past a quarter", {165, 165}, 165, 0.26f},
        {"a half", {165, 165}, 165, 0.5f},
        {"two thirds", {165, 165}, 165, 2.0f / 3.0f},
        {"nearly whole", {165, 165}, 165, 0.99f},
        {"a long box's eighth", {100, 40}, 12, 0.125f},
        {"a long box's five eighths", {100, 40}, 12, 0.625f},
        {"a tall box's third", {30, 90}, 0, 1.0f / 3.0f},
    };
    for (const SectorCase& c : cases) {
        const auto [lo, hi] = UiSectorBounds(c.fillAmount, c.half);
        int outside = 0;
        // Pixel centres at every offset a box's centre may have against the pixel grid (quarter steps).
        for (float y = -c.half.y - 1.0f; y <= c.half.y + 1.0f; y += 0.25f)
            for (float x = -c.half.x - 1.0f; x <= c.half.x + 1.0f; x += 0.25f)
                if (ShaderCover({x, y}, c.half, c.radius, c.fillAmount) > 0.0f &&
                    (x < lo.x || x > hi.x || y < lo.y || y > hi.y))
                    ++outside;
        EXPECT_EQ(outside, 0) << c.name;
        EXPECT_GE(lo.x, -c.half.x - 1.0f) << c.name;
        EXPECT_LE(hi.y, c.half.y + 1.0f) << c.name;
    }
    const auto [lo, hi] = UiSectorBounds(1.0f / 12.0f, {165, 165});
    EXPECT_LT((hi.x - lo.x) * (hi.y - lo.y), 0.25f * 332.0f * 332.0f);
}

}  // namespace
}  // namespace platform
