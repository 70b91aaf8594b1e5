// PNG decoding with limits, whole or in slices (shrunk as the rows come), and encoding, over libspng's
// memory buffers.
#include "platform/PngCodec.h"

#include <spng.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// Turns PNG bytes into RGBA8 pixels and back through libspng. Open applies the limits and reads
// the header for each decoding path. DecodePng then decodes in one call, while PngSlices starts a
// progressive decode in its constructor and moves it on in Step. Its rows land in the output, in a
// scratch row, or, for an interlaced picture being shrunk, in a whole-picture buffer that is
// averaged afterwards. ReadPngInfo and PngSlices use contexts with metered allocators, so their
// allocating calls into libspng must run inside a Metered scope.
struct CtxFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxFree>;

// Text and other ancillary chunks are skipped past this size, and the whole of them kept small.
constexpr size_t kChunkLimit = 1u << 20;
constexpr size_t kChunkCache = 4u << 20;

// Returns nullopt so that a caller can record the reason and leave in one statement; error may be
// null.
template <class T>
std::optional<T> Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
}

// Limits and checks every decoder here shares; reads the header. False (and why) when it cannot go on.
bool Open(spng_ctx* ctx, std::span<const uint8_t> bytes, const PictureLimits& limits, spng_ihdr& ihdr,
          std::string& error) {
    spng_set_image_limits(ctx, limits.maxWidth, limits.maxHeight);
    spng_set_chunk_limits(ctx, kChunkLimit, kChunkCache);
    // Damaged ancillary chunks are reason enough to refuse the picture.
    spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    if (int e = spng_set_png_buffer(ctx, bytes.data(), bytes.size()); e != 0) {
        error = spng_strerror(e);
        return false;
    }
    if (int e = spng_get_ihdr(ctx, &ihdr); e != 0) {
        error = std::string("header: ") + spng_strerror(e);
        return false;
    }
    if (ihdr.width > limits.maxWidth || ihdr.height > limits.maxHeight) {
        error = "the picture is " + std::to_string(ihdr.width) + "x" + std::to_string(ihdr.height) +
                ", past the limit of " + std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight);
        return false;
    }
    // Both sides can be within their limits and the picture still be too large: with the default
    // limits 4096x4096 needs 67,108,864 bytes, past the 33,554,432 allowed. This is settled from
    // the header, before a caller sizes its pixel buffer.
    size_t size = 0;
    if (int e = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size); e != 0) {
        error = spng_strerror(e);
        return false;
    }
    if (size > limits.maxDecodedBytes) {
        error = "the decoded picture would take " + std::to_string(size) + " bytes, past the limit of " +
                std::to_string(limits.maxDecodedBytes);
        return false;
    }
    return true;
}

// libspng's allocations for one decoder, counted against its cap. Each block carries its size and its
// meter in front of it, so that a free needs nothing else; an allocation asks the meter of the decoder
// whose call is running (set by a Metered scope around every call into libspng). Named outside the
// anonymous namespace because PngSlices::Ctx (a member of a public class) holds one.
}  // namespace
struct PngMeter {
    size_t used = 0, cap = 0;
};
namespace {
using Meter = PngMeter;
// One per thread, so decoders running on different threads do not charge each other's meter.
thread_local Meter* tCurrent = nullptr;

// The alignment keeps the memory after the header aligned to 16 bytes, as libspng gets a pointer
// just past it.
struct alignas(16) Block {
    size_t size;
    Meter* meter;
};

void* MeteredMalloc(size_t n) {
    Meter* m = tCurrent;
    // Without a running scope there is no meter to charge, so the request is refused. used never
    // passes cap, so comparing with the remainder cannot wrap, where used + n could.
    if (!m || n > m->cap - m->used) return nullptr;
    auto* b = static_cast<Block*>(std::malloc(sizeof(Block) + n));
    if (!b) return nullptr;
    b->size = n;
    b->meter = m;
    m->used += n;
    return b + 1;
}

void* MeteredCalloc(size_t count, size_t size) {
    // Refuses a product that would wrap to a small number and yield a block shorter than asked
    // for.
    if (size != 0 && count > std::numeric_limits<size_t>::max() / size) return nullptr;
    void* p = MeteredMalloc(count * size);
    if (p) std::memset(p, 0, count * size);
    return p;
}

void* MeteredRealloc(void* p, size_t n) {
    if (!p) return MeteredMalloc(n);
    Block* b = static_cast<Block*>(p) - 1;
    Meter* m = b->meter;
    const size_t old = b->size;
    // Only growth is tested against the cap. When this or realloc fails, the old block stays valid
    // and its charge is unchanged, as realloc's contract asks.
    if (n > old && n - old > m->cap - m->used) return nullptr;
    auto* moved = static_cast<Block*>(std::realloc(b, sizeof(Block) + n));
    if (!moved) return nullptr;
    moved->size = n;
    m->used = m->used - old + n;
    return moved + 1;
}

void MeteredFree(void* p) {
    if (!p) return;
    Block* b = static_cast<Block*>(p) - 1;
    // The charge goes back to the meter in the block, whichever scope is current, so a meter must
    // outlive its blocks.
    b->meter->used -= b->size;
    std::free(b);
}

struct Metered {
    Meter* previous;
    explicit Metered(Meter& m) : previous(tCurrent) { tCurrent = &m; }
    ~Metered() { tCurrent = previous; }
    Metered(const Metered&) = delete;
    Metered& operator=(const Metered&) = delete;
};

// Creating the context allocates already, hence the scope here. The caller must keep the meter
// alive, at the same address, until the context is freed.
spng_ctx* NewMeteredCtx(Meter& meter) {
    spng_alloc alloc{MeteredMalloc, MeteredRealloc, MeteredCalloc, MeteredFree};
    Metered scope(meter);
    return spng_ctx_new2(&alloc, 0);
}

// Adam7: the first column and the column step of each pass (1 to 7).
constexpr uint32_t kPassStart[] = {0, 4, 0, 2, 0, 1, 0};
constexpr uint32_t kPassStep[] = {8, 8, 4, 4, 2, 2, 1};

// Counts the columns from the pass's start in its step, rounding up. At width 10, pass index 0 has
// (10 - 0 + 7) / 8 = 2 pixels, columns 0 and 8; at width 4, pass index 1 starts at column 4 and
// has none.
uint32_t RowPixels(const PngInfo& info, const spng_row_info& row) {
    if (!info.interlaced || row.pass < 0 || row.pass > 6) return static_cast<uint32_t>(info.size.width);
    const uint32_t w = static_cast<uint32_t>(info.size.width), start = kPassStart[row.pass];
    return w > start ? (w - start + kPassStep[row.pass] - 1) / kPassStep[row.pass] : 0;
}

}  // namespace

std::optional<DecodedPicture> DecodePng(std::span<const uint8_t> bytes, const PictureLimits& limits,
                                        std::string* error) {
    Ctx ctx(spng_ctx_new(0));
    if (!ctx) return Fail<DecodedPicture>(error, "no decoder");
    spng_ihdr ihdr{};
    std::string why;
    if (!Open(ctx.get(), bytes, limits, ihdr, why)) return Fail<DecodedPicture>(error, why);
    DecodedPicture out;
    out.width = static_cast<int>(ihdr.width);
    out.height = static_cast<int>(ihdr.height);
    out.rgba.resize(static_cast<size_t>(ihdr.width) * ihdr.height * 4);
    // SPNG_DECODE_TRNS puts a tRNS chunk's transparency into the alpha channel.
    if (int e = spng_decode_image(ctx.get(), out.rgba.data(), out.rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        e != 0)
        return Fail<DecodedPicture>(error, std::string("pixels: ") + spng_strerror(e));
    return out;
}

std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba) {
    // The pixel count is widened to size_t before multiplying, so the product is not computed in
    // int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return {};
    Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return {};
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(width);
    ihdr.height = static_cast<uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);
    // SPNG_FMT_PNG says the pixels are already laid out as the header describes; finalizing writes
    // the closing chunk, so the buffer fetched next is a complete file.
    if (spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) return {};
    size_t length = 0;
    int e = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &length, &e);
    if (!buffer || e != 0) return {};
    std::vector<uint8_t> png(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + length);
    // libspng hands this buffer over to the caller. The context was made with the default
    // allocator, so plain free matches it.
    std::free(buffer);
    return png;
}

PictureSize FitInside(PictureSize size, PictureSize box) {
    if (size.width <= 0 || size.height <= 0) return {};
    if (box.width <= 0 || box.height <= 0 || (size.width <= box.width && size.height <= box.height)) return size;
    // The tighter side decides: 400x100 in a 100x100 box scales by 0.25 to 100x25. For 1000x2 the
    // scale is 0.1 and the height rounds to 0, which the clamp raises to 1.
    const double scale =
        std::min(static_cast<double>(box.width) / size.width, static_cast<double>(box.height) / size.height);
    const auto side = [scale](int length, int limit) {
        return std::clamp(static_cast<int>(std::lround(length * scale)), 1, std::min(limit, length));
    };
    return {side(size.width, box.width), side(size.height, box.height)};
}

std::optional<PngInfo> ReadPngInfo(std::span<const uint8_t> bytes, const PictureLimits& limits, std::string* error) {
    Meter meter{0, PngSlices::kDecoderMemory};
    spng_ctx* raw = NewMeteredCtx(meter);
    if (!raw) return Fail<PngInfo>(error, "no decoder");
    Metered scope(meter);
    // Declared after the meter and the scope, so it is destroyed first and frees its blocks while
    // both still exist.
    Ctx ctx(raw);
    spng_ihdr ihdr{};
    std::string why;
    if (!Open(ctx.get(), bytes, limits, ihdr, why)) return Fail<PngInfo>(error, why);
    return PngInfo{{static_cast<int>(ihdr.width), static_cast<int>(ihdr.height)}, ihdr.interlace_method != 0};
}

struct PngSlices::Ctx {
    Meter meter{0, kDecoderMemory};
    spng_ctx* ctx = nullptr;
    // The body runs before the members are destroyed, so the meter is still there to be credited.
    // ctx is null when creation failed.
    ~Ctx() {
        Metered scope(meter);
        spng_ctx_free(ctx);
    }
};

size_t PngSlices::WorkingBytes(const PngInfo& info, PictureSize box) {
    const size_t w = static_cast<size_t>(std::max(info.size.width, 0));
    const size_t h = static_cast<size_t>(std::max(info.size.height, 0));
    const bool check = box.width <= 0 || box.height <= 0;
    const PictureSize out = FitInside(info.size, box);
    const size_t outBytes = static_cast<size_t>(out.width) * out.height * 4;
    if (check) return w * 4 + kDecoderMemory;
    if (out == info.size) return outBytes + kDecoderMemory;
    // Each output column needs four sums and a count, 36 bytes, and each source column a 4-byte
    // index. For 1000x500 into 100x100 (output 100x50) that is 3,600 + 4,000 + 20,000 bytes plus
    // the decoder's cap, then 4,000 for one source row, or 2,000,000 if interlaced.
    const size_t shrinking = static_cast<size_t>(out.width) * (4 * sizeof(uint64_t) + sizeof(uint32_t)) +
                             w * sizeof(uint32_t) + outBytes + kDecoderMemory;
    return shrinking + (info.interlaced ? w * h * 4 : w * 4);
}

PngSlices::PngSlices(std::span<const uint8_t> bytes, const PictureLimits& limits, PictureSize box)
    : ctx_(std::make_unique<Ctx>()) {
    ctx_->ctx = NewMeteredCtx(ctx_->meter);
    if (!ctx_->ctx) {
        Fail("no decoder");
        return;
    }
    Metered scope(ctx_->meter);
    spng_ihdr ihdr{};
    std::string why;
    if (!Open(ctx_->ctx, bytes, limits, ihdr, why)) {
        Fail(why);
        return;
    }
    info_ = {{static_cast<int>(ihdr.width), static_cast<int>(ihdr.height)}, ihdr.interlace_method != 0};
    check_ = box.width <= 0 || box.height <= 0;
    // FitInside would answer an empty box with the picture's own size, so check-only decoding sets
    // an empty output itself.
    out_ = check_ ? PictureSize{} : FitInside(info_.size, box);
    shrink_ = !check_ && out_ != info_.size;
    const size_t w = ihdr.width, rowBytes = w * 4;
    // With no output buffer and the progressive flag this only starts decoding; Step pulls the
    // rows. It must follow Open, which supplies the bytes and the limits.
    if (int e = spng_decode_image(ctx_->ctx, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
        e != 0) {
        Fail(e);
        return;
    }
    if (check_ || (shrink_ && !info_.interlaced)) row_.resize(rowBytes);
    if (shrink_ && info_.interlaced) whole_.resize(rowBytes * ihdr.height);
    if (!check_) pixels_.resize(static_cast<size_t>(out_.width) * out_.height * 4);
    if (shrink_) {
        column_.resize(w);
        // Maps source columns evenly: 10 columns into 4 give 0,0,0,1,1,2,2,2,3,3. The output is
        // never wider than the source, so each output column receives at least one.
        for (size_t x = 0; x < w; ++x) column_[x] = static_cast<uint32_t>(x * out_.width / w);
        sums_.assign(static_cast<size_t>(out_.width) * 4, 0);
        counts_.assign(static_cast<size_t>(out_.width), 0);
    }
}

PngSlices::~PngSlices() = default;

void PngSlices::Fail(int spngError) {
    // A metered allocator returns null at the cap and libspng reports that as SPNG_EMEM, so the
    // message names the cap.
    if (spngError == SPNG_EMEM)
        Fail("decoding it would take libspng past " + std::to_string(kDecoderMemory) + " bytes");
    else
        Fail(std::string("pixels: ") + spng_strerror(spngError));
}

void PngSlices::Fail(const std::string& why) {
    // failed() tests for a non-empty error_, so an empty reason is replaced.
    error_ = why.empty() ? "the picture cannot be decoded" : why;
    done_ = true;
    row_ = {};
    whole_ = {};
    pixels_ = {};
}

size_t PngSlices::Step(size_t pixels) {
    if (done_ || pixels == 0) return 0;
    Metered scope(ctx_->meter);
    const size_t w = static_cast<size_t>(info_.size.width), rowBytes = w * 4;
    size_t used = 0;
    while (!done_) {
        if (feeding_) {
            // A row is taken whole or left for the next call. At width 100, a budget of 250 feeds
            // two rows and returns 200.
            if (used + w > pixels) break;
            Feed(&whole_[fed_ * rowBytes], fed_);
            used += w;
            if (++fed_ == static_cast<uint32_t>(info_.size.height)) {
                whole_ = {};
                done_ = true;
            }
            continue;
        }
        spng_row_info row{};
        if (int e = spng_get_row_info(ctx_->ctx, &row); e != 0) {
            // libspng may tell of the end here rather than with the last row (some interlaced pictures).
            if (e == SPNG_EOI) {
                Ended();
                continue;
            }
            Fail(e);
            break;
        }
        // A pass row without pixels still costs one, so each decoded row uses up some budget.
        const uint32_t cost = std::max<uint32_t>(RowPixels(info_, row), 1);
        if (used + cost > pixels) break;
        uint8_t* into = row_.data();
        // row_num is the row in the full picture, so the later passes of an interlaced picture
        // fill in the same output rows.
        if (!check_ && !shrink_) into = &pixels_[row.row_num * rowBytes];
        if (shrink_ && info_.interlaced) into = &whole_[row.row_num * rowBytes];
        const int e = spng_decode_row(ctx_->ctx, into, rowBytes);
        // SPNG_EOI comes with a row that did decode, so that row is still counted and fed before
        // Ended changes the phase.
        if (e != 0 && e != SPNG_EOI) {
            Fail(e);
            break;
        }
        used += cost;
        if (shrink_ && !info_.interlaced) Feed(into, row.row_num);
        if (e == SPNG_EOI) Ended();
    }
    return used;
}

void PngSlices::Ended() {
    if (shrink_ && info_.interlaced)
        feeding_ = true;
    else
        done_ = true;
}

// Rows must come in order from the top, since the sums hold a single output row. Colours are
// weighted by alpha so that clear pixels do not tint the result: opaque red averaged with fully
// clear white stays pure red, at alpha 128.
void PngSlices::Feed(const uint8_t* row, uint32_t y) {
    const size_t w = static_cast<size_t>(info_.size.width);
    for (size_t x = 0; x < w; ++x) {
        const uint8_t* p = row + x * 4;
        uint64_t* s = &sums_[size_t{column_[x]} * 4];
        const uint64_t a = p[3];
        s[0] += p[0] * a;
        s[1] += p[1] * a;
        s[2] += p[2] * a;
        s[3] += a;
        ++counts_[column_[x]];
    }
    const uint64_t h = static_cast<uint64_t>(info_.size.height), outH = static_cast<uint64_t>(out_.height);
    const uint64_t target = y * outH / h;
    // Emits when the next source row belongs to another output row, or there is none. With 5 rows
    // into 2 the targets are 0,0,0,1,1, so output rows leave after y = 2 and y = 4.
    if (y + 1 == h || (y + 1) * outH / h != target) EmitRow(static_cast<uint32_t>(target));
}

void PngSlices::EmitRow(uint32_t y) {
    uint8_t* out = &pixels_[static_cast<size_t>(y) * out_.width * 4];
    for (size_t x = 0; x < static_cast<size_t>(out_.width); ++x) {
        uint64_t* s = &sums_[x * 4];
        // Alpha is averaged over the pixel count but colour over the alpha sum, which undoes the
        // weighting. Adding half the divisor rounds to nearest, and a fully clear pixel gets
        // colour 0 instead of a division by zero.
        const uint64_t n = std::max<uint32_t>(counts_[x], 1), a = s[3];
        out[x * 4 + 3] = static_cast<uint8_t>((a + n / 2) / n);
        for (int c = 0; c < 3; ++c) out[x * 4 + c] = a ? static_cast<uint8_t>((s[c] + a / 2) / a) : 0;
        // Cleared here because the next output row accumulates into the same sums and counts.
        s[0] = s[1] = s[2] = s[3] = 0;
        counts_[x] = 0;
    }
}

DecodedPicture PngSlices::Take() {
    if (!done_ || failed() || check_) return {};
    // The pixels are moved out, not copied, so only the first call receives them.
    DecodedPicture picture{out_.width, out_.height, std::move(pixels_)};
    pixels_ = {};
    return picture;
}

}  // namespace platform
