// Walls probe: the authored content reaching for the level lifecycle that reads it.
// It must not build (house.walls).

#include "game/flow/GameManager.h"
