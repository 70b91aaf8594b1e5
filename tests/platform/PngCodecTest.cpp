// PNG decoding of untrusted bytes (limits, damage) and encoding that keeps exactly the pixels given.
#include <gtest/gtest.h>

#include "platform/PngCodec.h"
#include "support/PngBytes.h"

using platform::DecodePng;
using platform::EncodePng;
using platform::PictureLimits;
using testing_support::PatchedPngSize;
using testing_support::SamplePixels;

// Encodes sample pixels and decodes them back to check a lossless round trip, then feeds DecodePng
// a table of inputs it must refuse. A table row pairs a function that makes the bytes with the
// limits to decode under, and becomes one named test case. A refusal has two parts: the result
// tests false, and the error string passed in is filled.
TEST(PngCodec, ReEncodingWritesExactlyWhatWasDecoded) {
    const std::vector<uint8_t> pixels = SamplePixels(7, 5);
    const std::vector<uint8_t> png = EncodePng(7, 5, pixels);
    ASSERT_FALSE(png.empty());
    const auto first = DecodePng(png, {});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 7);
    EXPECT_EQ(first->height, 5);
    EXPECT_EQ(first->rgba, pixels);
    const auto again = DecodePng(EncodePng(first->width, first->height, first->rgba), {});
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *first);
}

struct BadPng {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture. The bytes are made
    // when a case runs, not when the suite is registered.
    std::vector<uint8_t> (*bytes)();
    PictureLimits limits;
};

void PrintTo(const BadPng& c, std::ostream* os) {
    *os << c.name;
}

class PngCodecRefuses : public testing::TestWithParam<BadPng> {};

TEST_P(PngCodecRefuses, WithAReasonAndNoPicture) {
    std::string error;
    EXPECT_FALSE(DecodePng(GetParam().bytes(), GetParam().limits, &error));
    EXPECT_FALSE(error.empty());
}

// Decodes to 16 * 16 * 4 = 1024 bytes, so the byte limit of 1023 in the table is one short.
std::vector<uint8_t> Good() {
    return EncodePng(16, 16, SamplePixels(16, 16));
}

INSTANTIATE_TEST_SUITE_P(
    Untrusted, PngCodecRefuses,
    testing::Values(BadPng{"Empty", [] { return std::vector<uint8_t>{}; }, {}},
                    BadPng{
                        "NotAPng", [] { return std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}; }, {}},
                    BadPng{"CutInHalf",
                           [] {
                               std::vector<uint8_t> b = Good();
                               b.resize(b.size() / 2);
                               return b;
                           },
                           {}},
                    BadPng{"HeaderClaimsHugeSize", [] { return PatchedPngSize(Good(), 100000, 100000); }, {}},
                    BadPng{"HeaderClaimsMorePixelsThanItHolds", [] { return PatchedPngSize(Good(), 64, 64); }, {}},
                    BadPng{"WiderThanTheLimit", Good, {.maxWidth = 8}},
                    BadPng{"TallerThanTheLimit", Good, {.maxHeight = 8}},
                    BadPng{"LargerDecodedThanTheLimit", Good, {.maxDecodedBytes = 16 * 16 * 4 - 1}},
                    BadPng{"DamagedChecksum",
                           [] {
                               std::vector<uint8_t> b = Good();
                               // A PNG ends with a 12-byte IEND chunk, preceded by the 4-byte
                               // checksum of the chunk before it. Counting back 20 lands in that
                               // chunk's data, which then no longer matches its checksum.
                               b[b.size() - 20] ^= 0xFF;  // inside the pixel data
                               return b;
                           },
                           {}}),
    [](const testing::TestParamInfo<BadPng>& info) { return std::string(info.param.name); });
