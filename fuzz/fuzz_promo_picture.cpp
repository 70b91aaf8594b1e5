// Fuzz target for the cross-promotion's pictures: arbitrary bytes as a downloaded PNG, decoded within the
// game's limits. A picture that decodes is re-encoded for the device copy, which must decode to exactly
// the same pixels.
// Seeds: fuzz/corpus/promo_picture/ (small PNGs of the sample promotion's kind).
#include <cstdint>
#include <cstdlib>

#include "platform/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The game's own limits, smaller here so that the fuzzer spends its time on the decoder, not on memory.
    const platform::PictureLimits limits{.maxWidth = 1024, .maxHeight = 1024, .maxDecodedBytes = 1u << 20};
    std::string error;
    const auto picture = platform::DecodePng({data, size}, limits, &error);
    if (!picture) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (picture->rgba.size() != static_cast<size_t>(picture->width) * picture->height * 4) std::abort();
    const std::vector<uint8_t> png = platform::EncodePng(picture->width, picture->height, picture->rgba);
    const auto again = platform::DecodePng(png, limits);
    if (!again || !(*again == *picture)) std::abort();
    return 0;
}
