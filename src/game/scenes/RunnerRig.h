// The runner rig: see RunnerRig.cpp.
#pragma once

#include "platform/World.h"

namespace snackline {

class PlayerController;

// Builds the runner, the chain parent and the three cameras; returns the runner's controller.
PlayerController* BuildRunner(platform::World& world);

}  // namespace snackline
