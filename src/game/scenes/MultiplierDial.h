// The win panel's half dial: sectors from the multiplier bands, each with one colour and label that never
// change (the gaps between bands neutral), under a needle the NeedleSpinner swings.
#pragma once

#include <functional>

#include "platform/World.h"

namespace snackline {

class NeedleSpinner;

struct DialNeedle {
    platform::Transform* needle = nullptr;
    NeedleSpinner* motion = nullptr;
};

// Builds the dial centred at `centre` under `parent`; onMoved runs after every move of the needle.
DialNeedle BuildMultiplierDial(platform::World& w, platform::Transform* parent, std::function<void()> onMoved,
                               platform::Vector2 centre, float radius);

}  // namespace snackline
