// PNG bytes for tests: a recognisable picture, and a PNG whose header is changed to claim another size
// (with its checksum made right again, so only the lie remains).
#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

// A w x h RGBA picture whose every pixel differs from its neighbours.
inline std::vector<uint8_t> SamplePixels(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 37 + i / 4 * 11) & 0xFF);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = static_cast<uint8_t>(128 + (i % 127));
    return px;
}

inline uint32_t Crc32(const uint8_t* data, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The header chunk follows the 8-byte signature: length (4), "IHDR" (4), width (4), height (4) ...
inline std::vector<uint8_t> PatchedPngSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    put(29, Crc32(&png[12], 17));  // over "IHDR" and its 13 bytes of data
    return png;
}

}  // namespace testing_support
