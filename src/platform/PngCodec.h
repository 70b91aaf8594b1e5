// PNG pictures from and to bytes, with libspng. Bytes that come from outside are untrusted: decoding
// refuses a picture wider, taller or larger once decoded than its limits before it allocates anything
// for the pixels, and a file that is cut short or damaged fails with a reason instead of a picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct PictureLimits {
    uint32_t maxWidth = 4096;
    uint32_t maxHeight = 4096;
    size_t maxDecodedBytes = 32u << 20;  // RGBA8
};

struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width*height*4, top row first
    bool operator==(const DecodedPicture&) const = default;
};

// The picture as 8-bit RGBA; nullopt (and why, in error) when the bytes are not a sound PNG within limits.
std::optional<DecodedPicture> DecodePng(std::span<const uint8_t> bytes, const PictureLimits& limits,
                                        std::string* error = nullptr);
// A PNG of exactly these pixels (RGBA8); empty when it cannot be made.
std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba);

}  // namespace platform
