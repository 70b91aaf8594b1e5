// How the shop's preview shows a model, whatever its size: the box of the model's parts, the upright
// cylinder that holds the box however the model turns about its centre, and the camera pose that puts
// that cylinder inside a given part of the screen (the clear band between the shop's top bar and its card).
#pragma once

#include "platform/Math.h"
#include "platform/UI.h"

namespace platform {
class GameObject;
}

namespace snackline {

struct PreviewBox {
    platform::Vector3 lo{0.0f}, hi{0.0f};
    bool empty = true;  // a model without a drawn part
    platform::Vector3 centre() const { return (lo + hi) * 0.5f; }
    // How far the box reaches from the vertical axis through its centre, and half its height.
    float turnRadius() const;
    float halfHeight() const { return empty ? 0.0f : 0.5f * (hi.y - lo.y); }
};

// The box of every drawn part of model (hidden parts left out), in the space of model's parent.
PreviewBox ModelBox(platform::GameObject& model);

struct PreviewShot {
    platform::Vector3 eye{0.0f}, target{0.0f};
};

// Where the camera stands (looking along viewDirection, with a vertical field of view of fovDegrees over
// the 1080x1920 reference screen) so that a model turning about the vertical axis through `centre`, held
// in an upright cylinder of `turnRadius` and `halfHeight` about it, shows inside `area` (reference
// pixels, y down) at every turn, centred in it, with `margin` of the area's size left clear on each side.
PreviewShot FrameTurning(const platform::Vector3& centre, float turnRadius, float halfHeight,
                         const platform::Rect& area, float fovDegrees, const platform::Vector3& viewDirection,
                         float margin = 0.08f);

}  // namespace snackline
