// Fuzz target for the cross-promotion's pictures: arbitrary bytes as a downloaded PNG, read as the game
// reads one. Its header alone, checked in slices (as a download is), shrunk in slices into a small box
// (as one is to be shown), and decoded in slices into a box as large as itself, which must give exactly
// the pixels of a whole decode; the slices may refuse what the whole decode takes only for the memory
// cap on libspng. libspng is built from its source with the fuzzer's instrumentation, and the mutator
// keeps the chunks' checksums right (PngMutation.h), so the runs reach the decoder's depths.
// Seeds: fuzz/corpus/promo_picture/ (small PNGs of the sample promotion's kind, interlaced, 16-bit).
#include <cstdint>
#include <cstdlib>

#include "PngMutation.h"
#include "platform/PngCodec.h"

namespace {

// The game's own limits, smaller here so that the fuzzer spends its time on the decoder, not on memory.
const platform::PictureLimits kLimits{.maxWidth = 1024, .maxHeight = 1024, .maxDecodedBytes = 1u << 20};

platform::PngSlices& Finish(platform::PngSlices& slices) {
    // A budget of the widest row always moves on: a step that does not is a hang.
    while (!slices.done())
        if (slices.Step(kLimits.maxWidth) == 0 && !slices.done()) std::abort();
    return slices;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    return png_mutation::Mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::string error;
    const auto whole = platform::DecodePng(bytes, kLimits, &error);
    if (!whole && error.empty()) std::abort();
    const auto info = platform::ReadPngInfo(bytes, kLimits);
    if (whole && (!info || info->size != platform::PictureSize{whole->width, whole->height})) std::abort();

    platform::PngSlices check(bytes, kLimits);
    Finish(check);
    platform::PngSlices small(bytes, kLimits, {7, 5});
    Finish(small);
    platform::PngSlices same(bytes, kLimits, {1024, 1024});
    Finish(same);
    for (platform::PngSlices* s : {&check, &small, &same}) {
        if (s->failed() && s->error().empty()) std::abort();
        // Only the memory cap may refuse a picture the whole decode takes.
        if (whole && s->failed() && s->error().find("libspng past") == std::string::npos) std::abort();
        if (!whole && !s->failed()) std::abort();
    }
    if (!small.failed()) {
        const platform::DecodedPicture shrunk = small.Take();
        if (platform::PictureSize{shrunk.width, shrunk.height} != platform::FitInside(info->size, {7, 5}) ||
            shrunk.rgba.size() != static_cast<size_t>(shrunk.width) * shrunk.height * 4)
            std::abort();
    }
    if (!same.failed() && !(same.Take() == *whole)) std::abort();
    return 0;
}
