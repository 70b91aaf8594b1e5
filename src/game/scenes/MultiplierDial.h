// The win panel's half dial: coloured sectors from the multiplier bands, each showing what it pays at
// the moment, under a needle the NeedleSpinner swings.
#pragma once

#include "platform/World.h"

namespace snackline {

class UIManager;

// Builds the dial centred at `centre` under `parent` and hands its needle (ui->spinner, ui->spinnerMotion)
// to the controller, whose multiplier follows every move.
void BuildMultiplierDial(platform::World& w, platform::Transform* parent, UIManager* ui,
                         platform::Vector2 centre, float radius);

}  // namespace snackline
