// The window's letterbox: every pointer position in the drawable, bars included, maps into reference
// space at the game area's scale; only points inside the game area land on the UI's reference screen.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gl/Letterbox.h"

namespace platform {
namespace {

TEST(Letterbox, PointersInTheBarsMapBesideTheReferenceScreen) {
    struct Case {
        int drawableW, drawableH;
        Vector2 pixel, reference;
        bool onScreen;  // inside 0..1080 x 0..1920, where the UI lies
    };
    // 1800x960: the game area is 540x960 at x 630, half a reference pixel a pixel; 540x1400: 540x960 at y
    // 220.
    const std::vector<Case> cases = {
        {1800, 960, {900, 480}, {540, 960}, true},
        {1800, 960, {100, 480}, {-1060, 960}, false},    // the left bar
        {1800, 960, {1700, 100}, {2140, 200}, false},    // the right bar
        {1800, 960, {-300, 480}, {-1260, 960}, false},   // a captured mouse beyond the window: at its edge
        {1800, 960, {2500, 2000}, {2340, 1920}, false},  //
        {540, 1400, {270, 100}, {540, -240}, false},     // the top bar
        {540, 1400, {270, 700}, {540, 960}, true},
        {540, 1400, {270, 1350}, {540, 2260}, false}};  // the bottom bar
    for (const Case& c : cases) {
        const GameArea area = GameArea::Fit(c.drawableW, c.drawableH);
        const Vector2 r = area.PointerToReference(c.pixel.x, c.pixel.y, c.drawableW, c.drawableH);
        EXPECT_NEAR(r.x, c.reference.x, 1e-3f) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(r.y, c.reference.y, 1e-3f) << c.pixel.x << "," << c.pixel.y;
        EXPECT_EQ((Rect{0, 0, kReferenceWidth, kReferenceHeight}.Contains(r)), c.onScreen)
            << c.pixel.x << "," << c.pixel.y;
    }
}

}  // namespace
}  // namespace platform
