// PNG decoding of untrusted bytes (limits, damage) whole and in slices, shrinking to the size a picture
// is drawn at, and encoding that keeps exactly the pixels given.
#include <gtest/gtest.h>
#include <spng.h>

#include <cstring>

#include "platform/PngCodec.h"
#include "support/PngBytes.h"

using platform::DecodePng;
using platform::EncodePng;
using platform::PictureLimits;
using platform::PictureSize;
using platform::PngSlices;
using testing_support::PatchedPngSize;
using testing_support::SamplePixels;

namespace {

// A PNG of other shapes than EncodePng's: interlaced, 16 bits a channel, with a large text chunk.
struct Shape {
    bool interlaced = false;
    bool sixteenBits = false;
    // Length of the text in each chunk; it has no effect while textChunks is 0.
    size_t textBytes = 0;
    int textChunks = 0;
};

// Encodes through libspng directly, for shapes that EncodePng does not write. rgba holds w * h * 4
// bytes, 8 bits a channel, whatever depth the file gets.
std::vector<uint8_t> EncodeShaped(int w, int h, const std::vector<uint8_t>& rgba, const Shape& shape) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    // Makes the encoder write to memory of its own, which spng_get_png_buffer hands over below.
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(w);
    ihdr.height = static_cast<uint32_t>(h);
    ihdr.bit_depth = shape.sixteenBits ? 16 : 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    ihdr.interlace_method = shape.interlaced ? SPNG_INTERLACE_ADAM7 : SPNG_INTERLACE_NONE;
    spng_set_ihdr(ctx, &ihdr);
    // All the chunks point at this one string, so it has to stay alive and unchanged until the
    // image is encoded.
    std::string text(shape.textBytes, 'x');
    std::vector<spng_text> texts(static_cast<size_t>(shape.textChunks));
    for (spng_text& t : texts) {
        std::strcpy(t.keyword, "Comment");
        t.type = SPNG_TEXT;
        t.length = text.size();
        t.text = text.data();
    }
    if (!texts.empty()) spng_set_text(ctx, texts.data(), static_cast<uint32_t>(texts.size()));
    std::vector<uint8_t> samples = rgba;
    if (shape.sixteenBits) {  // each 8-bit value v as the 16-bit v * 257, big-endian
        samples.clear();
        // Both bytes are equal, so the byte order makes no difference: 0x12 becomes 0x1212, and
        // going back to 8 bits gives 0x12 again. This lets tests compare a 16-bit file with the
        // 8-bit pixels it came from.
        for (uint8_t v : rgba) samples.insert(samples.end(), {v, v});
    }
    // SPNG_FMT_PNG says the samples are already in the layout the header declares, so
    // samples.size() has to match its size and depth. The finalize flag also writes the closing
    // chunk.
    spng_encode_image(ctx, samples.data(), samples.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t length = 0;
    int error = 0;
    // Ownership of the buffer passes to this function, which copies it into the vector and then
    // releases it with free.
    auto* buffer = static_cast<uint8_t*>(spng_get_png_buffer(ctx, &length, &error));
    std::vector<uint8_t> png(buffer, buffer + length);
    std::free(buffer);
    spng_ctx_free(ctx);
    return png;
}

// Decodes in steps of `budget` pixels; every step must stay within it and move on.
platform::DecodedPicture DecodeInSlices(const std::vector<uint8_t>& png, PictureSize box, size_t budget,
                                        std::string* error = nullptr, int* steps = nullptr) {
    // Uses the default limits. A box of zero size asks for a check without a picture; any other
    // box bounds the size of the result.
    PngSlices slices(png, {}, box);
    int n = 0;
    while (!slices.done()) {
        const size_t used = slices.Step(budget);
        EXPECT_LE(used, budget);
        // The step that finishes or fails may use no pixels, so progress is demanded just while
        // work remains.
        if (!slices.done()) {
            EXPECT_GT(used, 0u) << "no progress";
        }
        // Ends the loop if Step stops advancing, so the test fails instead of hanging.
        if (++n > 100000) break;
    }
    if (error) *error = slices.error();
    if (steps) *steps = n;
    // After a failure this is an empty picture, so callers that expect one should look at the
    // error.
    return slices.Take();
}

}  // namespace

TEST(PngCodec, ReEncodingWritesExactlyWhatWasDecoded) {
    // Width and height differ, so swapping them anywhere on the way would show.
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
    // A plain function pointer, so Good itself or a lambda without captures fits, and the bytes
    // are built when the test runs rather than when the suite is registered.
    std::vector<uint8_t> (*bytes)();
    PictureLimits limits;
};

// GoogleTest finds this by overload and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const BadPng& c, std::ostream* os) {
    *os << c.name;
}

class PngCodecRefuses : public testing::TestWithParam<BadPng> {};

// Sends the same bytes through both decoders. Each has to refuse them with a reason, and the
// sliced one must also reach done() after failing, or the loop below would not end.
TEST_P(PngCodecRefuses, WithAReasonAndNoPicture) {
    std::string error;
    const std::vector<uint8_t> bytes = GetParam().bytes();
    EXPECT_FALSE(DecodePng(bytes, GetParam().limits, &error));
    EXPECT_FALSE(error.empty());
    // In slices too, whether it only checks or shrinks the picture.
    for (const PictureSize box : {PictureSize{}, PictureSize{4, 4}}) {
        PngSlices slices(bytes, GetParam().limits, box);
        while (!slices.done()) slices.Step(1u << 16);
        EXPECT_TRUE(slices.failed()) << box.width;
        EXPECT_FALSE(slices.error().empty());
        // Rows decoded before the damage was met are not handed out.
        EXPECT_TRUE(slices.Take().rgba.empty());
    }
}

// The sound picture that most cases start from, spoiling one thing or tightening one limit, so a
// refusal has a single cause.
std::vector<uint8_t> Good() {
    return EncodePng(16, 16, SamplePixels(16, 16));
}

// The limits sit close to the 16x16 picture: decoded it takes 16 * 16 * 4 = 1024 bytes and the
// case allows 1023. Claiming 64x64 passes the default limits on size but leaves the pixel data
// short, so that refusal comes while decoding.
INSTANTIATE_TEST_SUITE_P(
    Untrusted, PngCodecRefuses,
    testing::Values(BadPng{"Empty", [] { return std::vector<uint8_t>{}; }, {}},
                    BadPng{
                        "NotAPng", [] { return std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}; }, {}},
                    BadPng{"CutInHalf",
                           [] {
                               std::vector<uint8_t> b = Good();
                               // The signature and header survive the cut, so the failure comes
                               // from the data running out.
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
                               // The closing chunk takes 12 bytes and the data chunk's checksum
                               // the 4 before it, so 20 from the end lies in the data and the
                               // stored checksum no longer matches.
                               b[b.size() - 20] ^= 0xFF;  // inside the pixel data
                               return b;
                           },
                           {}}),
    [](const testing::TestParamInfo<BadPng>& info) { return std::string(info.param.name); });

TEST(PngCodec, TheHeaderAloneGivesTheSizeAndTheInterlaceAndRefusesWhatIsPastTheLimits) {
    const std::vector<uint8_t> pixels = SamplePixels(30, 20);
    const auto plain = platform::ReadPngInfo(EncodeShaped(30, 20, pixels, {}), {});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->size, (PictureSize{30, 20}));
    EXPECT_FALSE(plain->interlaced);
    const auto interlaced = platform::ReadPngInfo(EncodeShaped(30, 20, pixels, {.interlaced = true}), {});
    ASSERT_TRUE(interlaced);
    EXPECT_TRUE(interlaced->interlaced);
    std::string error;
    // The claimed size would take 100000 * 100000 * 4 bytes, about 40 GB, so it has to be refused
    // from the header, before any memory is set aside for pixels.
    EXPECT_FALSE(platform::ReadPngInfo(PatchedPngSize(Good(), 100000, 100000), {}, &error));
    EXPECT_FALSE(error.empty());
}

struct FitCase {
    PictureSize size, box, drawn;
};

TEST(PngCodec, APictureFitsItsBoxWithItsShapeKeptAndIsNeverEnlarged) {
    // The smaller of the two side ratios sets the scale, capped at 1, and sides are rounded:
    // 2048x284 in 1080x150 scales by 1080 / 2048, and 284 becomes 149.8, drawn as 150. A side that
    // would round to 0 is kept at 1, but a picture with an empty side gives 0x0.
    const FitCase cases[] = {
        {{2048, 2048}, {960, 1340}, {960, 960}},  // the interstitial's box
        {{2048, 284}, {1080, 150}, {1080, 150}},  // a banner strip's picture
        {{4000, 100}, {1080, 150}, {1080, 27}},  {{1, 4000}, {1080, 150}, {1, 150}},
        {{3000, 2}, {100, 100}, {100, 1}},                                        // never thinner than a pixel
        {{100, 50}, {960, 1340}, {100, 50}},     {{100, 50}, {0, 0}, {100, 50}},  // no box
        {{0, 50}, {960, 1340}, {0, 0}},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(platform::FitInside(c.size, c.box), c.drawn) << c.size.width << "x" << c.size.height;
}

// A picture of uniform 4x4 blocks, each a colour of its own, some half transparent.
std::vector<uint8_t> Blocks(int blocksX, int blocksY) {
    const int w = blocksX * 4, h = blocksY * 4;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Blocks are numbered row by row: with 6 blocks across, pixel (9, 5) lies in block 1 *
            // 6 + 2 = 8.
            const int b = (y / 4) * blocksX + x / 4;
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(b * 40);
            p[1] = static_cast<uint8_t>(255 - b * 30);
            // The casts wrap past 255, but 17 is odd, so blue alone differs between any two of the
            // first 256 blocks.
            p[2] = static_cast<uint8_t>(b * 17 + 3);
            p[3] = b % 3 == 0 ? 128 : 255;
        }
    return px;
}

TEST(PngCodecSlices, WithARoomyBoxGiveExactlyTheWholeDecodeWhateverTheShape) {
    // Neither side is a multiple of 8, so the interlace passes end in partial blocks.
    const std::vector<uint8_t> pixels = SamplePixels(37, 23);
    for (const Shape shape : {Shape{}, Shape{.interlaced = true}, Shape{.sixteenBits = true},
                              Shape{.interlaced = true, .sixteenBits = true}}) {
        const std::vector<uint8_t> png = EncodeShaped(37, 23, pixels, shape);
        const auto whole = DecodePng(png, {});
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->rgba, pixels);
        for (const PictureSize box : {PictureSize{37, 23}, PictureSize{1000, 1000}}) {
            // A budget of 40 covers one row of 37 pixels but not two, so work stops and resumes
            // between rows.
            const platform::DecodedPicture sliced = DecodeInSlices(png, box, 40);
            EXPECT_EQ(sliced, *whole) << shape.interlaced << shape.sixteenBits;
        }
    }
}

TEST(PngCodecSlices, ShrinkEachOutputPixelToTheAverageOfTheSourcePixelsUnderIt) {
    // 6x3 blocks of 4x4 into a box a quarter as large: each block becomes one pixel of its own colour.
    const std::vector<uint8_t> pixels = Blocks(6, 3);
    for (const bool interlaced : {false, true}) {
        const std::vector<uint8_t> png = EncodeShaped(24, 12, pixels, {.interlaced = interlaced});
        // The width decides the scale, 6 / 24, so 24x12 becomes 6x3 and the box's height is not
        // filled.
        const platform::DecodedPicture small = DecodeInSlices(png, {6, 6}, 24 * 2);
        ASSERT_EQ(small.width, 6);
        ASSERT_EQ(small.height, 3);
        for (int b = 0; b < 18; ++b) {
            // The top left pixel of block b. For b = 8, in block row 1 and column 2, the offset is
            // (1 * 4 * 24 + 2 * 4) * 4 = 416.
            const uint8_t* source = &pixels[((b / 6) * 4 * 24 + (b % 6) * 4) * 4];
            const std::vector<uint8_t> expected(source, source + 4);
            const std::vector<uint8_t> got(&small.rgba[b * 4], &small.rgba[b * 4] + 4);
            // Averaging sixteen equal pixels has to return their value exactly, half transparent
            // ones included, so weighting by alpha may not add a rounding error.
            EXPECT_EQ(got, expected) << "block " << b << (interlaced ? " interlaced" : "");
        }
    }
}

TEST(PngCodecSlices, WeighColoursByTheirAlphaSoATransparentPixelAddsNoColour) {
    // Two pixels into one: opaque red beside fully transparent black is red at half alpha, not dark red.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 0, 0, 0};
    const platform::DecodedPicture one = DecodeInSlices(EncodePng(2, 1, pixels), {1, 1}, 2);
    // Alpha is (255 + 0) / 2 = 127.5, rounded to 128. Red is (255 * 255 + 0 * 0) / (255 + 0) =
    // 255, where a plain average would give 128.
    EXPECT_EQ(one.rgba, (std::vector<uint8_t>{255, 0, 0, 128}));
}

TEST(PngCodecSlices, NeverPassTheirBudgetAndTakeAsManyStepsAsItAsks) {
    const std::vector<uint8_t> pixels = SamplePixels(64, 48);
    const std::vector<uint8_t> png = EncodePng(64, 48, pixels);
    int steps = 0;
    DecodeInSlices(png, {}, 64 * 6, nullptr, &steps);
    // 48 rows at six a step.
    EXPECT_EQ(steps, 8);  // six rows a step
    PngSlices slices(png, {});
    // Rows are not split, so with rows of 64 pixels a budget of 63 gets nowhere, yet it is not an
    // error: the decoder just stays unfinished.
    EXPECT_EQ(slices.Step(63), 0u) << "a budget smaller than a row decodes nothing";
    EXPECT_FALSE(slices.done());
    // An interlaced picture shrunk is decoded, then shrunk, within the same budget.
    DecodeInSlices(EncodeShaped(64, 48, pixels, {.interlaced = true}), {16, 16}, 64 * 6, nullptr, &steps);
    // The 3072 pixels of the picture already fill 8 steps of 384, and the shrinking that follows
    // has to be paid for out of further steps.
    EXPECT_GT(steps, 8);
}

TEST(PngCodecSlices, HoldLibspngsOwnMemoryUnderTheirCapWhateverTheChunksAsk) {
    const std::vector<uint8_t> pixels = SamplePixels(8, 8);
    // Three text chunks of 500 kB: within libspng's chunk limits, past the decoder's memory.
    const std::vector<uint8_t> png = EncodeShaped(8, 8, pixels, {.textBytes = 500000, .textChunks = 3});
    // The whole decode accepts these bytes, so the refusal below comes from the sliced decoder's
    // memory cap and not from a fault in the file.
    ASSERT_TRUE(DecodePng(png, {}));
    std::string error;
    DecodeInSlices(png, {8, 8}, 64, &error);
    // The message names the cap itself, which tells this failure apart from other decoding errors.
    EXPECT_NE(error.find("past " + std::to_string(PngSlices::kDecoderMemory) + " bytes"), std::string::npos) << error;
    // One of them is fine.
    EXPECT_EQ(DecodeInSlices(EncodeShaped(8, 8, pixels, {.textBytes = 500000, .textChunks = 1}), {8, 8}, 64).rgba,
              pixels);
}

TEST(PngCodecSlices, HoldWhatTheyNeedWithinWhatTheySayTheyNeed) {
    // The output, a row and a decoder for a plain picture; an interlaced one shrunk needs its whole size.
    const platform::PngInfo plain{{2048, 2048}, false}, interlaced{{2048, 2048}, true};
    const PictureSize box{960, 1340};
    // The 2048x2048 picture fits the box at 960x960, four bytes a pixel: 3,686,400 bytes.
    const size_t out = 960u * 960u * 4u;
    EXPECT_GE(PngSlices::WorkingBytes(plain, box), out + PngSlices::kDecoderMemory);
    // The 64 KiB of slack has to cover the working row; a source row alone is 2048 * 4 = 8192
    // bytes.
    EXPECT_LT(PngSlices::WorkingBytes(plain, box), out + PngSlices::kDecoderMemory + (64u << 10));
    // Shrinking starts after the interlaced picture is decoded in full, so its 16,777,216 bytes
    // come on top of the output.
    EXPECT_GE(PngSlices::WorkingBytes(interlaced, box), out + 2048u * 2048u * 4u);
    // Without a box no output is kept, so the estimate is little more than the decoder's own
    // memory.
    EXPECT_LT(PngSlices::WorkingBytes(plain, {}), PngSlices::kDecoderMemory + (16u << 10));
}

TEST(PngCodecSlices, AgreeWithTheWholeDecodeWhenLibspngTellsOfTheEndAfterTheLastRow) {
    // Found by the fuzzer: a 4x1 interlaced palette picture whose end libspng reports on the next row.
    const std::vector<uint8_t> png = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x01, 0xb9, 0xe5, 0xcf, 0x69, 0x00, 0x00, 0x00,
        0x09, 0x50, 0x4c, 0x54, 0x45, 0x00, 0x00, 0x00, 0x01, 0x74, 0x52, 0x4e, 0x53, 0x80, 0x23, 0x43, 0x96, 0x3e,
        0x00, 0x00, 0x00, 0x0f, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x61, 0x60, 0x62, 0x62, 0x64, 0x00, 0x62,
        0x74, 0x82, 0x0f, 0x00, 0x03, 0x07, 0x58, 0x32, 0xa8, 0xe2, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    const auto whole = DecodePng(png, {});
    ASSERT_TRUE(whole);
    std::string error;
    // The box is larger than the picture, so nothing is shrunk and the result must equal the whole
    // decode.
    EXPECT_EQ(DecodeInSlices(png, {4, 4}, 16, &error), *whole) << error;
    // Halving 4x1 gives a width of 2 and a height kept at 1, hence 8 bytes; an early failure at
    // the end of the data would leave it empty.
    EXPECT_TRUE(DecodeInSlices(png, {2, 2}, 16, &error).rgba.size() == 2 * 1 * 4) << error;
}
