// The shop scene: the shop manager with its seven category managers, the tabs with their tiles in
// swipeable pages, the food detail area, the coin counter, the notices and the video confirmation, and
// the turning 3D preview in front of the shop camera in the upper part of the screen.
#pragma once

#include "platform/UI.h"
#include "platform/World.h"

namespace snackline {

class ShopManager;
struct GameContext;

// Builds the scene; returns its shop manager.
ShopManager* BuildShopScene(platform::World& world, const GameContext& context);

}  // namespace snackline
