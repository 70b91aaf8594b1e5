// The 9:16 game area inside the window's drawable, and the mapping between drawable pixels
// (origin top-left, y down) and the UI reference space (1080x1920). Bars fill the rest; the whole
// drawable, bars included, is the touch surface.
#pragma once

#include <algorithm>

#include "platform/GameObject.h"  // UI.h needs it complete
#include "platform/Math.h"
#include "platform/UI.h"

namespace platform {

struct GameArea {
    int x = 0, y = 0, w = 0, h = 0;  // drawable pixels, top-left origin
    float scale = 1.0f;              // drawable pixels per reference pixel

    // The largest 9:16 rectangle centred in a drawable of the given size.
    static GameArea Fit(int drawableW, int drawableH) {
        GameArea a;
        const float aspect = kReferenceWidth / kReferenceHeight;
        if (drawableW <= 0 || drawableH <= 0) return a;
        if (static_cast<float>(drawableW) / drawableH > aspect) {
            a.h = drawableH;
            a.w = std::max(1, static_cast<int>(drawableH * aspect + 0.5f));
        } else {
            a.w = drawableW;
            a.h = std::max(1, static_cast<int>(drawableW / aspect + 0.5f));
        }
        a.x = (drawableW - a.w) / 2;
        a.y = (drawableH - a.h) / 2;
        a.scale = a.h / kReferenceHeight;
        return a;
    }
    Vector2 ToReference(float px, float py) const { return {(px - x) / scale, (py - y) / scale}; }
    Vector2 ToPixels(const Vector2& ref) const { return {x + ref.x * scale, y + ref.y * scale}; }
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    // Where a pointer at drawable pixel (px, py) is in reference space. A point in the bars maps outside
    // 0..1080 x 0..1920 at the game area's scale, so a drag there moves as far as one inside while no UI
    // element (all lie inside) is hit; a point beyond the drawable (a captured mouse) is held at its edge.
    Vector2 PointerToReference(float px, float py, int drawableW, int drawableH) const {
        return ToReference(std::clamp(px, 0.0f, static_cast<float>(std::max(drawableW, 0))),
                           std::clamp(py, 0.0f, static_cast<float>(std::max(drawableH, 0))));
    }
};

}  // namespace platform
