// Text rendering and its cache. The outline is a disc dilation of the glyph coverage, so it follows
// the same layout as the glyphs (SDL2_ttf's own outline changes the metrics and the wrapping).
#include "platform/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// An entry unused for longer than this goes at the next periodic sweep in EndFrame.
constexpr uint64_t kEvictAfterFrames = 300;
// A soft limit: a frame may add entries beyond it, and EndFrame then sweeps at once instead of
// waiting for its turn.
constexpr size_t kMaxEntries = 400;

// Hashes the text bytes, then the style packed into two words, by xor and multiply. Different
// inputs can share a key, so Get compares the stored text and style as well. A new style field
// that changes the picture must go into both this and SameStyle.
uint64_t KeyOf(const std::string& text, const TextStyle& s) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (unsigned char c : text) mix(c);
    // The cast to uint32_t keeps a negative wrapWidth from sign-extending over the pixelSize half.
    mix(static_cast<uint64_t>(s.pixelSize) << 32 | static_cast<uint32_t>(s.wrapWidth));
    mix(static_cast<uint64_t>(s.outline) << 8 | (s.bold ? 1u : 0u) << 4 | static_cast<uint64_t>(s.align));
    return h;
}

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.pixelSize == b.pixelSize && a.bold == b.bold && a.outline == b.outline && a.wrapWidth == b.wrapWidth &&
           a.align == b.align;
}

}  // namespace

// Asks fontconfig for the nearest match. The string it hands out belongs to the match pattern, so
// it is copied into path before that pattern is destroyed.
std::string FindFontFile(bool bold) {
    std::string path;
    if (FcInit()) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                path = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    // Fontconfig substitutes another family when the wanted one is not installed, so a path
    // without DejaVu in it is dropped for the fixed location.
    if (path.empty() || path.find("DejaVu") == std::string::npos)
        path = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return path;
}

// The textures and fonts are owned here, so the GL context must still be current and SDL_ttf still
// running.
TextCache::~TextCache() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.texture.id);
    if (bold_) TTF_CloseFont(bold_);
    if (regular_) TTF_CloseFont(regular_);
}

bool TextCache::Init(std::string* error) {
    const std::string boldPath = FindFontFile(true), regularPath = FindFontFile(false);
    bold_ = TTF_OpenFont(boldPath.c_str(), 32);
    if (!bold_) {
        if (error) *error = "cannot open font " + boldPath + ": " + TTF_GetError();
        return false;
    }
    regular_ = TTF_OpenFont(regularPath.c_str(), 32);
    // Opened a second time rather than sharing bold_, because the destructor closes both handles.
    if (!regular_) regular_ = TTF_OpenFont(boldPath.c_str(), 32);  // bold still reads well
    return regular_ != nullptr;
}

// The pointer leads into the cache entry: it dies when EndFrame evicts the entry or a colliding
// text replaces it, so fetch it anew each frame. Null means nothing to draw or a failed render.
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
        Entry e;
        e.text = text;
        e.style = style;
        // A failure is not stored, so the next call with the same text tries again.
        if (!Render(text, style, e.texture)) return nullptr;
        it = entries_.emplace(key, std::move(e)).first;
    }
    it->second.lastUsed = frame_;
    return &it->second.texture;
}

void TextCache::EndFrame() {
    ++frame_;
    const bool full = entries_.size() > kMaxEntries;
    if (frame_ % 60 != 0 && !full) return;
    // When full, only recently used entries stay: with frame_ at 1000 the bound is 998, so those
    // last used in 998 or 999 survive. Otherwise the bound trails by 300 frames, and is 0 early
    // on, since the unsigned subtraction would wrap.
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
    TTF_Font* font = style.bold ? bold_ : regular_;
    if (!font) return false;
    // Size and alignment are state of the font shared by all styles, so they are set before every
    // render.
    TTF_SetFontSize(font, style.pixelSize);
    TTF_SetFontWrappedAlign(font, style.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
    // White is arbitrary, as only the alpha is kept below. A wrap width of 0 breaks lines at
    // newlines only; the max stops a negative one from becoming a huge unsigned width.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(std::max(style.wrapWidth, 0)));
    if (!rendered) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) return false;

    const int m = style.outline;
    // Padding on all four sides gives the outline room: a 100x40 text with outline 3 becomes
    // 106x46.
    const int w = s->w + 2 * m, h = s->h + 2 * m;
    std::vector<uint8_t> fill(static_cast<size_t>(w) * h, 0);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface row may be longer than its
        // pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            fill[static_cast<size_t>(y + m) * w + x + m] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);

    // Red: glyphs; green: the glyphs grown by a disc of the outline's radius. The disc is taken row by
    // row from running maxima along each row, so a wide outline costs its radius, not its area.
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<std::vector<uint8_t>> reach(static_cast<size_t>(m) + 1);  // [k]: max over x-k..x+k
    reach[0] = fill;
    for (int k = 1; k <= m; ++k) {
        // Widening the window by one adds just the two samples at distance k to the previous
        // maximum. Samples beyond the row's ends are skipped.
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
    std::vector<int> halfWidth(static_cast<size_t>(2 * m + 1));
    // Half the disc's width at each row offset. For m = 3 the widths from dy = -3 to 3 are 1, 2,
    // 3, 3, 3, 2, 1. The half pixel rounds the disc out, and truncation keeps the widest at m, the
    // last index of reach.
    for (int dy = -m; dy <= m; ++dy)
        halfWidth[dy + m] = static_cast<int>(std::sqrt(std::max(0.0f, (m + 0.5f) * (m + 0.5f) - dy * dy)));
    std::vector<uint8_t> rg(n * 2, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            uint8_t o = fill[i];
            // Each row the disc crosses gives its maximum over that row's width. With no outline
            // only dy = 0 runs, and green equals red.
            for (int dy = -m; dy <= m; ++dy) {
                const int sy = y + dy;
                if (sy >= 0 && sy < h) o = std::max(o, reach[halfWidth[dy + m]][static_cast<size_t>(sy) * w + x]);
            }
            rg[i * 2] = fill[i];
            rg[i * 2 + 1] = o;
        }

    glGenTextures(1, &out.id);
    glBindTexture(GL_TEXTURE_2D, out.id);
    // There are no mipmaps, and the default minifying filter would need them for the texture to be
    // complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are 2 * w bytes with no padding: at w = 53 that is 106, which the default alignment of
    // 4 would read as 108, skewing the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, w, h, 0, GL_RG, GL_UNSIGNED_BYTE, rg.data());
    // The size includes the margin on both sides, so whoever places the glyphs must allow for
    // out.margin.
    out.width = w;
    out.height = h;
    out.margin = m;
    return true;
}

}  // namespace platform
