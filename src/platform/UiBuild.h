// Short-hands for building UI trees in code, as a scene builder lays them out: a placed or stretched
// rectangle, a flat or rounded image, an outlined text. Positions are in the parent's rectangle of the
// 1080x1920 reference space (origin top-left, y down).
#pragma once

#include <string>

#include "platform/UI.h"

namespace platform {

// A root with a canvas over the whole screen; a higher order draws on top and is hit first.
GameObject* UiCanvas(World& world, const std::string& name, int sortingOrder);
// An interface object's rectangle: its object's name, its centre in the parent's rectangle and its size.
struct UiNodeParams {
    std::string name;
    Vector2 at{0.0f, 0.0f};
    Vector2 size{0.0f, 0.0f};
};
GameObject* UiNode(World& world, Transform* parent, const UiNodeParams& params);
// A rectangle over the whole parent rectangle.
GameObject* UiStretched(World& world, Transform* parent, const std::string& name);
// Paints the object's rectangle; with blocksTaps it stops the pointer from reaching what lies under it.
Image* UiPaint(GameObject* go, Color color, float cornerRadius = 0.0f, bool blocksTaps = false);
// A bold text with a dark outline (as wide as the letters are big) in its own rectangle.
struct UiLabelParams {
    std::string name;
    std::string text;
    Vector2 at{0.0f, 0.0f};  // the rectangle's centre in the parent's rectangle
    Vector2 size{0.0f, 0.0f};
    float fontSize = 48.0f;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
};
Text* UiLabel(World& world, Transform* parent, const UiLabelParams& params);

}  // namespace platform
