// Text laid out and rasterised to glyph coverage: the part of the text cache that depends on the font
// library. The GL library compiles one of its two implementations: SDL2_ttf on the desktop
// (TextRasterTtf.cpp), stb_truetype in the browser (TextRasterStb.cpp); both use DejaVu Sans, bold or
// regular.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"  // UI.h needs it complete
#include "platform/UI.h"

namespace platform {

struct TextStyle {
    int pixelSize = 0;
    bool bold = true;
    int outline = 0;    // pixels
    int wrapWidth = 0;  // pixels; 0 = only explicit line breaks
    TextAlign align = TextAlign::Center;
};

class TextRaster {
public:
    TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;
    ~TextRaster();

    // Opens the font library and the fonts; false with the reason.
    bool Init(std::string* error);
    // The coverage (0-255) of the text's lines, wrapped to the style's width and aligned: width * height
    // bytes, top row first. False when the text cannot be drawn.
    bool Rasterize(const std::string& text, const TextStyle& style, std::vector<uint8_t>& coverage, int& width,
                   int& height);

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace platform
