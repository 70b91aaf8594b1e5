// Build index 1, the loading scene: a bar that fills over three seconds under a bouncing row of snacks,
// driven by LoadingPanel, which then loads "Main".
#pragma once

#include "platform/World.h"

namespace snackline {

struct GameContext;
class LoadingPanel;

// Seconds the bar takes to fill.
inline constexpr float kLoadingSeconds = 3.0f;

LoadingPanel* AddLoadingScene(platform::World& world, GameContext& context);

}  // namespace snackline
