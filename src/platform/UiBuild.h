// Short-hands for building UI trees in code, as a scene builder lays them out: a placed or stretched
// rectangle, a flat or rounded image, an outlined text. Positions are in the parent's rectangle of the
// 1080x1920 reference space (origin top-left, y down).
#pragma once

#include <string>

#include "platform/UI.h"

namespace platform {

// A root with a canvas over the whole screen; a higher order draws on top and is hit first.
GameObject* UiCanvas(World& world, const std::string& name, int sortingOrder);
// A rectangle of size (w, h) centred at (cx, cy) of the parent's rectangle.
GameObject* UiNode(World& world, Transform* parent, const std::string& name, float cx, float cy, float w, float h);
// A rectangle over the whole parent rectangle.
GameObject* UiStretched(World& world, Transform* parent, const std::string& name);
// Paints the object's rectangle; with blocksTaps it stops the pointer from reaching what lies under it.
Image* UiPaint(GameObject* go, Color color, float cornerRadius = 0.0f, bool blocksTaps = false);
// A bold text with a dark outline in its own rectangle.
Text* UiLabel(World& world, Transform* parent, const std::string& name, const std::string& text, float cx, float cy,
              float w, float h, float fontSize, Color color = Color(1, 1, 1, 1));

}  // namespace platform
