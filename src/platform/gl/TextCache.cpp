// Text textures and their cache. The outline is a disc dilation of the glyph coverage, so it follows
// the same layout as the glyphs (a font library's own outline changes the metrics and the wrapping).
#include "platform/gl/TextCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Turns a text and its style into a two-channel texture once and hands the same texture out until
// it falls out of use. Get looks up a hash of both, renders on a miss if the frame's time budget
// allows, and stamps the entry with the current frame number. EndFrame must be called once per
// frame: it advances that number, renews the budget and deletes entries whose stamp is too old.
constexpr uint64_t kEvictAfterFrames = 300;
constexpr size_t kMaxEntries = 400;

uint64_t KeyOf(const std::string& text, const TextStyle& s) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (unsigned char c : text) mix(c);
    // Size and width each get 32 bits; the cast to unsigned keeps a negative width from spilling
    // into the size's half.
    mix(static_cast<uint64_t>(s.pixelSize) << 32 | static_cast<uint32_t>(s.wrapWidth));
    // Bit fields side by side: a bold text with outline 3 gives 0x310 plus the alignment, which
    // must stay below 16 not to run into the bold bit.
    mix(static_cast<uint64_t>(s.outline) << 8 | (s.bold ? 1u : 0u) << 4 | static_cast<uint64_t>(s.align));
    return h;
}

// Tells a real hit from two texts sharing a hash, so a field added to TextStyle belongs here as
// well as in KeyOf.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.pixelSize == b.pixelSize && a.bold == b.bold && a.outline == b.outline && a.wrapWidth == b.wrapWidth &&
           a.align == b.align;
}

}  // namespace

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.texture.id);
}

bool TextCache::Init(std::string* error) {
    return raster_.Init(error);
}

const TextTexture* TextCache::Get(const std::string& text, const TextStyle& style) {
    if (text.empty() || style.pixelSize <= 0) return nullptr;
    const uint64_t key = KeyOf(text, style);
    auto it = entries_.find(key);
    if (it != entries_.end() && (it->second.text != text || !SameStyle(it->second.style, style))) {
        glDeleteTextures(1, &it->second.texture.id);  // a hash collision: the newer text takes the slot
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        // The time is checked before rendering, so a text may overrun the budget but the next new
        // one then waits. With 1.5 ms, a first text taking 2 ms is still made and the second is
        // deferred. Texts already cached are served regardless.
        if (budgetMs_ > 0.0 && madeThisFrame_ > 0 && spentMs_ >= budgetMs_) {
            deferred_ = true;
            return nullptr;
        }
        const auto start = std::chrono::steady_clock::now();
        Entry e;
        e.text = text;
        e.style = style;
        const bool made = Render(text, style, e.texture);
        spentMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++madeThisFrame_;
        // A failed text costs budget but is not stored, so it is tried again at the next request.
        // Render fails before creating a texture, so there is nothing to delete.
        if (!made) return nullptr;
        it = entries_.emplace(key, std::move(e)).first;
    }
    // Stamped on hits and new entries alike; eviction goes by this alone.
    it->second.lastUsed = frame_;
    return &it->second.texture;
}

void TextCache::EndFrame() {
    ++frame_;
    spentMs_ = 0.0;
    madeThisFrame_ = 0;
    const bool full = entries_.size() > kMaxEntries;
    // The sweep over all entries normally runs every 60th frame, but at once when the cache is
    // over its limit.
    if (frame_ % 60 != 0 && !full) return;
    // At frame_ 1000 a routine sweep drops entries last used before 700, a full cache those before
    // 998. As frame_ has already advanced, 999 is the frame just finished. The inner test keeps
    // the unsigned subtraction from wrapping around early on.
    const uint64_t keepAfter = full ? frame_ - 2 : (frame_ > kEvictAfterFrames ? frame_ - kEvictAfterFrames : 0);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed < keepAfter) {
            glDeleteTextures(1, &it->second.texture.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

bool TextCache::Render(const std::string& text, const TextStyle& style, TextTexture& out) {
    int tw = 0, th = 0;
    if (!raster_.Rasterize(text, style, coverage_, tw, th)) return false;
    const int m = style.outline;
    // Room for the outline on each side: 40 x 20 glyph pixels with outline 3 make a 46 x 26
    // texture, the glyphs starting at (3, 3).
    const int w = tw + 2 * m, h = th + 2 * m;
    std::vector<uint8_t> fill(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < th; ++y)
        std::copy_n(&coverage_[static_cast<size_t>(y) * tw], tw, &fill[static_cast<size_t>(y + m) * w + m]);

    // Red: glyphs; green: the glyphs grown by a disc of the outline's radius. The disc is taken row by
    // row from running maxima along each row, so a wide outline costs its radius, not its area.
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<std::vector<uint8_t>> reach(static_cast<size_t>(m) + 1);  // [k]: max over x-k..x+k
    reach[0] = fill;
    for (int k = 1; k <= m; ++k) {
        // Widening the reach by one only adds the two samples at distance k, since the narrower
        // plane already holds the maximum of those between.
        reach[k] = reach[k - 1];
        for (int y = 0; y < h; ++y) {
            uint8_t* row = &reach[k][static_cast<size_t>(y) * w];
            const uint8_t* src = &fill[static_cast<size_t>(y) * w];
            for (int x = 0; x < w; ++x) {
                if (x - k >= 0) row[x] = std::max(row[x], src[x - k]);
                if (x + k < w) row[x] = std::max(row[x], src[x + k]);
            }
        }
    }
    // How far the disc extends sideways in each row. For m = 2 the radius is 2.5 and the rows
    // reach 1, 2, 2, 2, 1. No value exceeds m, so each is a valid index into reach.
    std::vector<int> halfWidth(static_cast<size_t>(2 * m + 1));
    for (int dy = -m; dy <= m; ++dy)
        halfWidth[dy + m] = static_cast<int>(std::sqrt(std::max(0.0f, (m + 0.5f) * (m + 0.5f) - dy * dy)));
    std::vector<uint8_t> rg(n * 2, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            uint8_t o = fill[i];
            for (int dy = -m; dy <= m; ++dy) {
                const int sy = y + dy;
                if (sy >= 0 && sy < h) o = std::max(o, reach[halfWidth[dy + m]][static_cast<size_t>(sy) * w + x]);
            }
            rg[i * 2] = fill[i];
            rg[i * 2 + 1] = o;
        }

    glGenTextures(1, &out.id);
    glBindTexture(GL_TEXTURE_2D, out.id);
    // There are no mipmaps, and GL's default minifying filter needs them; without this the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are 2 * w bytes without padding. At the default alignment of 4, a width of 45 would be
    // read as 92 bytes per row instead of 90, skewing the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, w, h, 0, GL_RG, GL_UNSIGNED_BYTE, rg.data());
    out.width = w;
    out.height = h;
    out.margin = m;
    return true;
}

}  // namespace platform
