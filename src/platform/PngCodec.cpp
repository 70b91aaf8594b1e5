// PNG decoding with limits and encoding, over libspng's memory buffers.
#include "platform/PngCodec.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// Turns PNG bytes into 8-bit RGBA pixels and back, all in memory. Decoding sets its limits first,
// then reads the header, checks the dimensions and the decoded size, and only then allocates and
// decodes; a failure returns no picture and a reason. Encoding reports failure as an empty vector.
// Both hold the libspng context in a unique_ptr with this deleter, so each early return frees it.
struct CtxFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxFree>;

// Text and other ancillary chunks are skipped past this size, and the whole of them kept small.
constexpr size_t kChunkLimit = 1u << 20;
constexpr size_t kChunkCache = 4u << 20;

// Lets a failed check store its reason and return in one statement; error may be null when the
// caller doesn't want the text.
std::optional<DecodedPicture> Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::optional<DecodedPicture> DecodePng(std::span<const uint8_t> bytes, const PictureLimits& limits,
                                        std::string* error) {
    Ctx ctx(spng_ctx_new(0));
    if (!ctx) return Fail(error, "no decoder");
    // Set before the header is read, so that libspng itself applies the limits while parsing.
    spng_set_image_limits(ctx.get(), limits.maxWidth, limits.maxHeight);
    spng_set_chunk_limits(ctx.get(), kChunkLimit, kChunkCache);
    // Damaged ancillary chunks are reason enough to refuse the picture.
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    // libspng reads from this memory without copying it, so bytes must stay alive until decoding
    // is done.
    if (int e = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()); e != 0)
        return Fail(error, spng_strerror(e));
    spng_ihdr ihdr{};
    if (int e = spng_get_ihdr(ctx.get(), &ihdr); e != 0) return Fail(error, std::string("header: ") + spng_strerror(e));
    if (ihdr.width > limits.maxWidth || ihdr.height > limits.maxHeight)
        return Fail(error, "the picture is " + std::to_string(ihdr.width) + "x" + std::to_string(ihdr.height) +
                               ", past the limit of " + std::to_string(limits.maxWidth) + "x" +
                               std::to_string(limits.maxHeight));
    // RGBA8 takes four bytes per pixel, so 1000x500 needs 2,000,000. Checking this before the
    // resize keeps a small file from forcing a huge allocation.
    size_t size = 0;
    if (int e = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); e != 0) return Fail(error, spng_strerror(e));
    if (size > limits.maxDecodedBytes)
        return Fail(error, "the decoded picture would take " + std::to_string(size) + " bytes, past the limit of " +
                               std::to_string(limits.maxDecodedBytes));
    DecodedPicture out;
    out.width = static_cast<int>(ihdr.width);
    out.height = static_cast<int>(ihdr.height);
    out.rgba.resize(size);
    // SPNG_DECODE_TRNS turns a tRNS chunk into alpha; without it such pictures would come out
    // opaque.
    if (int e = spng_decode_image(ctx.get(), out.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS); e != 0)
        return Fail(error, std::string("pixels: ") + spng_strerror(e));
    return out;
}

std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba) {
    // The cast makes the product size_t rather than int, so large dimensions don't overflow int. A
    // 2x3 picture must bring exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return {};
    Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return {};
    // Must precede encoding: spng_get_png_buffer only works when the output went to libspng's
    // internal buffer.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(width);
    ihdr.height = static_cast<uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);
    // SPNG_FMT_PNG says the pixels are already in the header's format, 8-bit RGBA here;
    // SPNG_ENCODE_FINALIZE writes the closing chunk.
    if (spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) return {};
    size_t length = 0;
    int e = 0;
    // Ownership of the buffer passes to this function, and freeing the context won't release it,
    // hence the copy and the free below.
    void* buffer = spng_get_png_buffer(ctx.get(), &length, &e);
    if (!buffer || e != 0) return {};
    std::vector<uint8_t> png(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + length);
    std::free(buffer);
    return png;
}

}  // namespace platform
