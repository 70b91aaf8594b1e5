// Checks pictures of the game: each must show something (not one flat colour) and each must differ
// from the others. Usage: ShotsCheck a.png b.png [c.png ...]; exit 0 when they pass.
#include <spng.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// Decodes each named PNG into 8-bit RGBA, then judges the set in two passes. The first reads a
// picture and counts its sampled colours; the second compares each pair of equal size pixel by
// pixel. The first failure prints its reason and ends the run with 1, so later pictures go
// unchecked.
struct Picture {
    size_t width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

bool Read(const char* path, Picture& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_file(ctx, f);
    // Set before the header is read, so a picture over 8192 on a side fails there and never
    // reaches the resize below.
    spng_set_image_limits(ctx, 8192, 8192);
    spng_ihdr ihdr{};
    size_t size = 0;
    bool ok = spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
    if (ok) {
        out.width = ihdr.width;
        out.height = ihdr.height;
        out.rgba.resize(size);
        ok = spng_decode_image(ctx, out.rgba.data(), size, SPNG_FMT_RGBA8, 0) == 0;
    }
    spng_ctx_free(ctx);
    std::fclose(f);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s a.png b.png [more.png ...]\n", argv[0]);
        return 2;
    }
    std::vector<Picture> pictures(argc - 1);
    for (int i = 1; i < argc; ++i) {
        if (!Read(argv[i], pictures[i - 1])) {
            std::fprintf(stderr, "FAIL: %s cannot be read as a PNG\n", argv[i]);
            return 1;
        }
        std::set<unsigned> colours;
        const auto& px = pictures[i - 1].rgba;
        // Samples every seventh pixel and packs it as 0xRRGGBB, leaving alpha out. Reaching 64
        // colours takes at least 442 pixels, so a tiny picture fails whatever it shows.
        for (size_t k = 0; k + 3 < px.size(); k += 4 * 7) colours.insert(px[k] << 16 | px[k + 1] << 8 | px[k + 2]);
        if (colours.size() < 64) {
            std::fprintf(stderr, "FAIL: %s is blank or nearly so (%zu colours)\n", argv[i], colours.size());
            return 1;
        }
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            const Picture& pa = pictures[a];
            const Picture& pb = pictures[b];
            if (pa.width != pb.width || pa.height != pb.height) continue;  // different sizes differ anyway
            size_t differing = 0;
            for (size_t k = 0; k + 3 < pa.rgba.size(); k += 4) {
                const int d = std::abs(pa.rgba[k] - pb.rgba[k]) + std::abs(pa.rgba[k + 1] - pb.rgba[k + 1]) +
                              std::abs(pa.rgba[k + 2] - pb.rgba[k + 2]);
                // The channel differences are summed: 10 + 10 + 10 = 30 still counts as equal, 11
                // + 10 + 10 = 31 as different.
                if (d > 30) ++differing;
            }
            const double share = static_cast<double>(differing) / static_cast<double>(pa.width * pa.height);
            // At 100 x 100, 499 differing pixels fail the pair and 500 pass.
            if (share < 0.05) {
                std::fprintf(stderr, "FAIL: %s and %s are nearly the same (%.1f%% of pixels differ)\n", argv[a + 1],
                             argv[b + 1], share * 100);
                return 1;
            }
        }
    std::printf("pictures ok\n");
    return 0;
}
