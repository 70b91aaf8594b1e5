// Walls probe: the engine reaching for the game; the engine knows nothing of food, coins or levels.
// It must not build (house.walls).

#include "game/core/GameTypes.h"
