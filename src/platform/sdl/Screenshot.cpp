// Framebuffer read-back and PNG encoding.
#include "platform/sdl/Screenshot.h"

#include <epoxy/gl.h>
#include <spng.h>

#include <cstdio>
#include <cstring>

namespace platform {

// Reads the framebuffer back as RGBA bytes, top row first and opaque, and encodes such bytes as a
// PNG with libspng. Both functions use w * h * 4 tightly packed bytes, so the result of the read
// can go straight to the writer. The writer checks size and buffer before opening the file, as
// opening empties an existing one.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    bool ok = ctx != nullptr;
    if (ok) {
        spng_set_png_file(ctx, f);
        spng_ihdr ihdr{};
        ihdr.width = static_cast<uint32_t>(w);
        ihdr.height = static_cast<uint32_t>(h);
        ihdr.bit_depth = 8;
        ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
        spng_set_ihdr(ctx, &ihdr);
        ok = spng_encode_image(ctx, rgba.data(), static_cast<size_t>(w) * h * 4, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) ==
             0;
        spng_ctx_free(ctx);
    }
    // Closing writes out what is still buffered, so a full disk may show only here. The file is
    // closed even when encoding failed.
    return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> ReadFramebuffer(int w, int h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> tmp(row);
    // GL delivers the bottom row first. With h = 5, rows 0 and 4 and rows 1 and 3 change places,
    // and the middle row stays.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = &pixels[y * row];
        uint8_t* b = &pixels[(h - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The window is opaque; the alpha left by blending means nothing in a picture of it.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

}  // namespace platform
