// Reading a screenshot back for the window checks: the whole PNG as RGBA, top row first.
#pragma once

#include <spng.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testing_support {

// Rows follow each other without padding, four bytes a pixel: with w = 10, At(1, 2) starts at byte
// (2 * 10 + 1) * 4 = 84. At checks no bounds.
struct Png {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

// When decoding fails, out may already hold the size and a partly filled buffer, so use it after
// true alone.
inline bool ReadPng(const std::string& path, Png& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_file(ctx, f);
    spng_ihdr ihdr{};
    size_t size = 0;
    bool ok = spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
    if (ok) {
        out.w = static_cast<int>(ihdr.width);
        out.h = static_cast<int>(ihdr.height);
        out.rgba.resize(size);
        ok = spng_decode_image(ctx, out.rgba.data(), size, SPNG_FMT_RGBA8, 0) == 0;
    }
    spng_ctx_free(ctx);
    std::fclose(f);
    return ok;
}

}  // namespace testing_support
