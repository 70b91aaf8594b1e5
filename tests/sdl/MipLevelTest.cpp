// The mipmap levels the texture library makes itself: sizes halved down to one texel, every channel the
// rounded mean of its two by two, and a short input gives a blank level instead of a read past its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gl/TextureLibrary.h"

namespace platform {
namespace {

std::vector<uint8_t> Grey(int w, int h, const std::vector<uint8_t>& values) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) {
        const uint8_t v = values[static_cast<size_t>(i)];
        rgba.insert(rgba.end(), {v, static_cast<uint8_t>(v / 2), v, v});
    }
    return rgba;
}

TEST(NextMipLevel, AveragesTwoByTwoAtEverySide) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<uint8_t> in, out;  // one grey value a texel, rows top first
    };
    const Case cases[] = {
        {"even square", 4, 2, {0, 100, 10, 20, 200, 100, 30, 40}, {100, 25}},
        {"rounded to nearest", 2, 2, {0, 1, 1, 0}, {1}},
        {"odd width drops its last column", 3, 2, {10, 30, 255, 50, 70, 255}, {40}},
        {"a column of one", 1, 4, {0, 100, 40, 41}, {50, 41}},
        {"a row of one", 4, 1, {8, 8, 0, 3}, {8, 2}},
        {"one texel stays", 1, 1, {77}, {77}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> got = NextMipLevel(c.w, c.h, Grey(c.w, c.h, c.in));
        const int nw = c.w > 1 ? c.w / 2 : 1, nh = c.h > 1 ? c.h / 2 : 1;
        ASSERT_EQ(got.size(), static_cast<size_t>(nw * nh * 4)) << c.name;
        for (size_t i = 0; i < c.out.size(); ++i) {
            EXPECT_EQ(got[i * 4], c.out[i]) << c.name << " texel " << i;
            EXPECT_EQ(got[i * 4 + 3], c.out[i]) << c.name << " alpha of texel " << i;
        }
    }
}

TEST(NextMipLevel, ShortInputGivesABlankLevel) {
    const std::vector<uint8_t> got = NextMipLevel(8, 8, std::vector<uint8_t>(10, 255));
    ASSERT_EQ(got.size(), 4u * 4u * 4u);
    for (uint8_t v : got) EXPECT_EQ(v, 0);
}

}  // namespace
}  // namespace platform
