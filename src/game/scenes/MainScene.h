// The main scene: one level. The game manager and the level parent, the runner rig with its cameras
// and the chain parent, and the interface.
#pragma once

#include "platform/World.h"

namespace snackline {

struct GameContext;
void BuildMainScene(platform::World& world, GameContext& context);

}  // namespace snackline
