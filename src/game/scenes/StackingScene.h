// The "StackingActivity" scene: the table with its serving plate, the swinging top plate the pizzas
// hang from and its rail, the side camera, and the interface (HOME, counter, swipe hint, headlines, the
// result panel with the multiplier dial, the coin counter, the video confirmation and the no-video
// notice), its corners on the side LEFT-HANDED asks for.
#pragma once

#include "platform/World.h"

namespace snackline {

class StackingActivityManager;

// Scene values of the game: how many pizzas make a full stack, and the top plate's swing.
struct StackingSceneValues {
    int maxItemsOfStack = 10;
    float plateHeight = 5.4f;     // the hook point above the table top
    float swingAmplitude = 1.6f;  // either side of the plate's centre
    float swingPeriod = 2.8f;     // seconds for one swing there and back
};

// Builds the scene's objects into the active scene (the long-lived services are not among them).
StackingActivityManager* BuildStackingScene(platform::World& world, const StackingSceneValues& values = {});

}  // namespace snackline
