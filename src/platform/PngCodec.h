// PNG pictures from and to bytes, with libspng. Bytes that come from outside are untrusted: decoding
// refuses a picture wider, taller or larger once decoded than its limits before it allocates anything
// for the pixels, and a file that is cut short or damaged fails with a reason instead of a picture.
// A large picture is decoded in slices (PngSlices): a few rows a frame, shrunk to the size it is drawn
// at as the rows come, with libspng's own memory held under a cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

struct PictureSize {
    int width = 0, height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The size a picture of `size` is drawn at inside `box`: its shape kept, never larger than itself, at
// least one pixel each way. A box of 0 x 0 stands for no box (the picture's own size).
PictureSize FitInside(PictureSize size, PictureSize box);

// What the header says, read without decoding a pixel; nullopt (and why) when it is no PNG within limits.
struct PngInfo {
    PictureSize size;
    bool interlaced = false;
};
std::optional<PngInfo> ReadPngInfo(std::span<const uint8_t> bytes, const PictureLimits& limits,
                                   std::string* error = nullptr);

// A PNG decoded a few rows at a time. Each Step decodes whole rows up to a budget of source pixels,
// so the cost of a step does not depend on the picture's size. With a box the rows are shrunk as they
// come (an average over the source pixels under each output pixel) into a picture that fits the box;
// without one they are only checked. An interlaced picture is decoded whole first (its passes cover
// the rows out of order), then shrunk a budget of rows at a time. libspng's own allocations are held
// under kDecoderMemory: a picture whose chunks would need more fails.
class PngSlices {
public:
    static constexpr size_t kDecoderMemory = 1u << 20;

    // Reads from the bytes, which must outlive it. A header that is no PNG within limits fails at once.
    PngSlices(std::span<const uint8_t> bytes, const PictureLimits& limits, PictureSize box = {});
    ~PngSlices();
    PngSlices(const PngSlices&) = delete;
    PngSlices& operator=(const PngSlices&) = delete;

    // The memory a decoder of this picture holds at most besides the bytes (buffers and libspng's).
    static size_t WorkingBytes(const PngInfo& info, PictureSize box);

    // Decodes the whole rows that fit in `pixels` source pixels (none when the next row alone is more:
    // a budget of the picture's width always moves on); the pixels it used.
    size_t Step(size_t pixels);
    bool done() const { return done_; }  // finished, or failed
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const PngInfo& info() const { return info_; }
    PictureSize outputSize() const { return out_; }
    // The picture, once done without failure; empty when the decoder only checked.
    DecodedPicture Take();

private:
    void Fail(const std::string& why);
    void Fail(int spngError);
    void Ended();  // the last row is decoded
    void Feed(const uint8_t* row, uint32_t y);
    void EmitRow(uint32_t y);

    struct Ctx;
    std::unique_ptr<Ctx> ctx_;
    PngInfo info_;
    PictureSize out_;
    bool check_ = false, shrink_ = false, feeding_ = false, done_ = false;
    uint32_t fed_ = 0;  // rows of an interlaced picture shrunk so far
    std::string error_;
    std::vector<uint8_t> row_, whole_, pixels_;
    std::vector<uint32_t> column_;  // output column of each source column
    std::vector<uint64_t> sums_;    // one output row: red, green and blue times alpha, and alpha
    std::vector<uint32_t> counts_;  // source pixels summed into each output pixel of that row
};

}  // namespace platform
