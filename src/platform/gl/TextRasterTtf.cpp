// Text rasterised with SDL2_ttf from DejaVu Sans: the faces the build cut down to the game's characters
// (the page's own), else the system's whole ones (found through fontconfig, else at their Debian path).
// The raster opens SDL2_ttf itself (its start-up counts, so a second user is no matter) and closes it
// with its fonts.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>

#include "platform/gl/TextRaster.h"

namespace platform {

namespace {

// Path of a DejaVu Sans face: the build's cut, else the system's ("DejaVu Sans:bold" or "DejaVu Sans").
std::string FindFontFile(bool bold) {
#ifdef SNACKLINE_FONT_DIR
    {
        const std::filesystem::path cut =
            std::filesystem::path(SNACKLINE_FONT_DIR) / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        // With the error_code overload a missing or unreadable path gives false instead of
        // throwing, so control falls through to the system search.
        std::error_code ec;
        if (std::filesystem::is_regular_file(cut, ec)) return cut.string();
    }
#endif
    std::string path;
    if (FcInit()) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
        // Both substitutions have to run before FcFontMatch, which expects a pattern already
        // filled in by the configuration and the defaults.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
            FcChar8* file = nullptr;
            // The string belongs to the match, so it is copied into path before the match is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                path = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    // Fontconfig answers with its nearest font even when DejaVu is not installed, so a result such
    // as LiberationSans-Regular.ttf is turned down here in favour of the fixed path.
    if (path.empty() || path.find("DejaVu") == std::string::npos)
        path = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return path;
}

}  // namespace

// The destructor closes the faces before TTF_Quit, since a font must not outlive the library;
// started keeps the quit paired with a start-up that succeeded.
struct TextRaster::Fonts {
    bool started = false;
    TTF_Font* bold = nullptr;
    TTF_Font* regular = nullptr;
    ~Fonts() {
        if (bold) TTF_CloseFont(bold);
        if (regular) TTF_CloseFont(regular);
        if (started) TTF_Quit();
    }
};

TextRaster::TextRaster() : fonts_(std::make_unique<Fonts>()) {}
// Defaulted here rather than in the header because destroying the pointer needs Fonts to be
// complete.
TextRaster::~TextRaster() = default;

bool TextRaster::Init(std::string* error) {
    // A retry after a failed font open skips TTF_Init, so the single TTF_Quit still balances it.
    if (!fonts_->started) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
            return false;
        }
        fonts_->started = true;
    }
    const std::string boldPath = FindFontFile(true), regularPath = FindFontFile(false);
    // The 32 only serves to open the face; Rasterize sets the size for each text.
    fonts_->bold = TTF_OpenFont(boldPath.c_str(), 32);
    if (!fonts_->bold) {
        if (error) *error = "cannot open font " + boldPath + ": " + TTF_GetError();
        return false;
    }
    fonts_->regular = TTF_OpenFont(regularPath.c_str(), 32);
    if (!fonts_->regular) fonts_->regular = TTF_OpenFont(boldPath.c_str(), 32);  // bold still reads well
    return fonts_->regular != nullptr;
}

// On false the coverage, width and height are left untouched.
bool TextRaster::Rasterize(const std::string& text, const TextStyle& style, std::vector<uint8_t>& coverage, int& width,
                           int& height) {
    TTF_Font* font = style.bold ? fonts_->bold : fonts_->regular;
    if (!font) return false;
    // The face keeps its size and alignment between calls, so both are set anew each time.
    TTF_SetFontSize(font, style.pixelSize);
    TTF_SetFontWrappedAlign(font, style.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
    // A negative width cast to Uint32 would become a huge one, hence the clamp; 0 breaks lines
    // only at newlines.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(std::max(style.wrapWidth, 0)));
    if (!rendered) return false;
    // In this format alpha is the top byte of each 32-bit pixel, which the shift by 24 below
    // relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) return false;
    width = s->w;
    height = s->h;
    coverage.assign(static_cast<size_t>(width) * height, 0);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch counts bytes and may include padding, so rows are stepped before the cast;
        // coverage is packed, so with width 5 the pixel x 3, y 2 lands at 13.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            coverage[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace platform
