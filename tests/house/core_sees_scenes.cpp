// Walls probe: the ground floor reaching for the scenes, which sit on top of every game folder.
// It must not build (house.walls).

#include "game/scenes/GameContext.h"
