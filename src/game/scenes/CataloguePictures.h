// Pictures the interface shows: each food type, each variation, hand and pan photographed from its
// template, and the baked textures of the burger. Registered once per run in the world's library.
#pragma once

#include "platform/World.h"

namespace snackline {

struct GameContext;

void RegisterCataloguePictures(platform::World& world, const GameContext& context);

}  // namespace snackline
