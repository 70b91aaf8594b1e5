// Text rasterised with stb_truetype from the DejaVu Sans files packed with the page (under /fonts).
// Lines break at '\n' and, with a wrap width, between words, as the desktop build's SDL2_ttf does; each
// line is aligned within the widest.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/gl/TextRaster.h"

namespace platform {

namespace {

// Lays out UTF-8 text with stb_truetype and paints it into one 8-bit coverage image. Init loads
// the fonts and must succeed before Rasterize is called. Rasterize decodes the text to code
// points, splits them into lines, measures these to size the image, then walks a pen along each
// line and merges the glyph bitmaps. Measuring and painting share the same advance function, so
// the image is as wide as what the pen covers.
constexpr const char* kBoldFont = "/fonts/DejaVuSans-Bold.ttf";
constexpr const char* kRegularFont = "/fonts/DejaVuSans.ttf";

// The font info points into data rather than copying it, so the bytes must stay in place and
// unchanged as long as the info is used.
struct Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool Open(const char* path) {
        std::ifstream in(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that cannot be read leaves data empty, which has to be ruled out before
        // stb_truetype looks at the header.
        return !data.empty() && stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) != 0;
    }
};

// The code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<uint32_t> Decode(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a sequence.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. For C3 A9
        // that is 3, and 3 << 6 | 0x29 gives U+00E9.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            ok = ok && (b & 0xC0) == 0x80;
            cp = cp << 6 | (b & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only its first byte is skipped, so valid text behind it
        // survives: C3 41 reads as U+FFFD and then 'A'.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

}  // namespace

// Defined here so that the header stays free of stb_truetype, which is also why the constructor
// and destructor are in this file: unique_ptr needs the complete type there.
struct TextRaster::Fonts {
    Face bold, regular;
    bool haveRegular = false;
};

TextRaster::TextRaster() : fonts_(std::make_unique<Fonts>()) {}
TextRaster::~TextRaster() = default;

// Only the bold face is required; Rasterize falls back to it when the regular one did not open.
bool TextRaster::Init(std::string* error) {
    if (!fonts_->bold.Open(kBoldFont)) {
        if (error) *error = std::string("cannot open font ") + kBoldFont;
        return false;
    }
    fonts_->haveRegular = fonts_->regular.Open(kRegularFont);  // else bold still reads well
    return true;
}

bool TextRaster::Rasterize(const std::string& text, const TextStyle& style, std::vector<uint8_t>& coverage, int& width,
                           int& height) {
    const stbtt_fontinfo& font = style.bold || !fonts_->haveRegular ? fonts_->bold.info : fonts_->regular.info;
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(style.pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    // Font metrics are in font units with descent negative, hence the minus below. With ascent
    // 1850, descent -450, gap 200 and scale 0.01, the baseline is at 19, a line is 24 pixels high
    // and lines are 25 apart.
    const int baseline = static_cast<int>(std::ceil(ascent * scale));
    const int lineHeight = baseline + static_cast<int>(std::ceil(-descent * scale));
    const int lineSkip = static_cast<int>(std::lround((ascent - descent + gap) * scale));

    // Stays fractional so that rounding errors do not add up along a line. A next of 0 means the
    // line's end, where no kerning applies.
    auto advance = [&](uint32_t cp, uint32_t next) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font, static_cast<int>(cp), &adv, &lsb);
        if (next) adv += stbtt_GetCodepointKernAdvance(&font, static_cast<int>(cp), static_cast<int>(next));
        return adv * scale;
    };
    auto measure = [&](const std::vector<uint32_t>& line) {
        float w = 0;
        for (size_t i = 0; i < line.size(); ++i) w += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0);
        return w;
    };

    // Lines: explicit breaks, then greedy word wrapping within the wrap width.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t cp : Decode(text)) {
        if (cp == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(cp);
    }
    // Joins words with a single space, so runs of spaces shrink to one and those at a line's start
    // or end vanish. Without a wrap width all spaces are kept.
    if (style.wrapWidth > 0) {
        std::vector<std::vector<uint32_t>> wrapped;
        for (const auto& line : lines) {
            std::vector<uint32_t> current;
            size_t i = 0;
            while (i < line.size()) {
                size_t end = i;
                while (end < line.size() && line[end] != ' ') ++end;
                std::vector<uint32_t> candidate = current;
                if (!candidate.empty()) candidate.push_back(' ');
                candidate.insert(candidate.end(), line.begin() + static_cast<ptrdiff_t>(i),
                                 line.begin() + static_cast<ptrdiff_t>(end));
                // A word that does not fit starts a new line, but only if the current one has
                // something in it. A single word wider than the limit is therefore left whole, and
                // the image may be wider than wrapWidth.
                if (!current.empty() && measure(candidate) > style.wrapWidth) {
                    wrapped.push_back(current);
                    current.assign(line.begin() + static_cast<ptrdiff_t>(i),
                                   line.begin() + static_cast<ptrdiff_t>(end));
                } else {
                    current = std::move(candidate);
                }
                i = end;
                while (i < line.size() && line[i] == ' ') ++i;
            }
            // Also runs for an empty line, so blank lines keep their height and there is at least
            // one line for the size calculation below.
            wrapped.push_back(current);
        }
        lines = std::move(wrapped);
    }

    std::vector<float> widths;
    float widest = 0;
    for (const auto& line : lines) widest = std::max(widest, widths.emplace_back(measure(line)));
    // One spare column on each side, matched by the pen's start at 1: a widest line of 50.3 gives
    // 53 pixels.
    width = std::max(1, static_cast<int>(std::ceil(widest)) + 2);  // a pixel for overhanging glyphs
    // Every line but the last counts with the line distance, the last with its full height: three
    // lines at 25 and 24 give 74.
    height = lineSkip * static_cast<int>(lines.size() - 1) + lineHeight;
    if (height <= 0) return false;
    coverage.assign(static_cast<size_t>(width) * height, 0);

    std::vector<unsigned char> glyph;
    for (size_t l = 0; l < lines.size(); ++l) {
        const float slack = widest - widths[l];
        // With a widest line of 80, a line of 50 starts at 1 when left-aligned, at 16 centred and
        // at 31 right-aligned.
        float x = 1.0f + (style.align == TextAlign::Left ? 0.0f : style.align == TextAlign::Right ? slack : slack / 2);
        const int y = static_cast<int>(l) * lineSkip + baseline;
        const auto& line = lines[l];
        for (size_t i = 0; i < line.size(); ++i) {
            const int cp = static_cast<int>(line[i]);
            // The glyph is rendered at the pen's fraction of a pixel and placed at the whole part:
            // at x = 12.4 it is shifted by 0.4 and put at column 12 plus the box's offset. This
            // keeps the spacing even at small sizes.
            const float shift = x - std::floor(x);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(&font, cp, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            // A space has an empty box: nothing is painted, but the pen still advances below.
            if (gw > 0 && gh > 0) {
                glyph.assign(static_cast<size_t>(gw) * gh, 0);
                stbtt_MakeCodepointBitmapSubpixel(&font, glyph.data(), gw, gh, gw, scale, scale, shift, 0, cp);
                const int ox = static_cast<int>(std::floor(x)) + x0, oy = y + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int py = oy + gy;
                    // Glyphs can reach beyond the font's nominal line or the spare column; what
                    // lies outside the image is cut off here and in the column test.
                    if (py < 0 || py >= height) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int px = ox + gx;
                        if (px < 0 || px >= width) continue;
                        uint8_t& dst = coverage[static_cast<size_t>(py) * width + px];
                        // Boxes of neighbouring glyphs may overlap, so the larger coverage wins;
                        // plain copying would let a glyph's empty corner erase part of the one
                        // before.
                        dst = std::max(dst, glyph[static_cast<size_t>(gy) * gw + gx]);
                    }
                }
            }
            x += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0);
        }
    }
    return true;
}

}  // namespace platform
