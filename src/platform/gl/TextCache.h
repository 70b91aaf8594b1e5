// Text textures for the UI renderer: DejaVu Sans (bold or regular) rendered by the TextRaster at the
// pixel size the screen needs, wrapped to a width, with a dilated outline. One two-channel texture
// per entry (red = glyph coverage, green = outline coverage) so that colours and opacity are applied
// when drawing and a fading or recoloured text needs no new texture. Entries unused for a while go.
#pragma once

#include "platform/gl/Gl.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/TextRaster.h"

namespace platform {

struct TextTexture {
    GLuint id = 0;
    int width = 0, height = 0;  // pixels, including the outline margin
    int margin = 0;             // outline margin on every side, pixels
};

// Needs a current GL context (and, on the desktop, SDL2_ttf) for its whole life.
class TextCache {
public:
    TextCache() = default;
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    // Opens the fonts; false with the reason.
    bool Init(std::string* error);
    // The texture of a text in a style, rendered on first use; null for empty text or on failure, and
    // for a text not rendered yet once this frame's budget is spent (deferred() then tells).
    // Valid until the next EndFrame.
    const TextTexture* Get(const std::string& text, const TextStyle& style);
    // The time new texts may take in a frame (the first is always rendered); those asked for after it
    // is spent wait for the next frame, so that a panel showing a dozen new texts spreads them over
    // two or three frames of its entrance instead of stalling one. 0, the default: no limit.
    void SetFrameBudget(double ms) { budgetMs_ = ms; }
    // The budget of a frame that is only shown, in the window and the browser.
    static constexpr double kShownFrameBudgetMs = 1.5;
    // Whether a Get was turned away by the budget since ClearDeferred.
    bool deferred() const { return deferred_; }
    void ClearDeferred() { deferred_ = false; }
    // Evicts entries not used for a few seconds' worth of frames; a new frame's budget.
    void EndFrame();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string text;
        TextStyle style;
        TextTexture texture;
        uint64_t lastUsed = 0;
    };
    bool Render(const std::string& text, const TextStyle& style, TextTexture& out);
    TextRaster raster_;
    std::vector<uint8_t> coverage_;
    std::unordered_map<uint64_t, Entry> entries_;
    uint64_t frame_ = 0;
    double budgetMs_ = 0.0, spentMs_ = 0.0;
    int madeThisFrame_ = 0;
    bool deferred_ = false;
};

}  // namespace platform
