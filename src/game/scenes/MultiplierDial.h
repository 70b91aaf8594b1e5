// The win panel's half dial: coloured sectors from the multiplier bands, each showing what it pays at
// the moment, under a needle the NeedleSpinner swings.
#pragma once

#include <functional>

#include "platform/World.h"

namespace snackline {

class NeedleSpinner;
class UIManager;

struct DialNeedle {
    platform::Transform* needle = nullptr;
    NeedleSpinner* motion = nullptr;
};

// Builds the dial centred at `centre` under `parent`, showing what each slice pays with `*multiplier`
// held (an int of the panel's controller, which outlives the dial); onMoved runs after every move.
DialNeedle BuildMultiplierDial(platform::World& w, platform::Transform* parent, const int* multiplier,
                               std::function<void()> onMoved, platform::Vector2 centre, float radius);

// Builds the dial centred at `centre` under `parent` and hands its needle (ui->spinner, ui->spinnerMotion)
// to the controller, whose multiplier follows every move.
void BuildMultiplierDial(platform::World& w, platform::Transform* parent, UIManager* ui, platform::Vector2 centre,
                         float radius);

}  // namespace snackline
