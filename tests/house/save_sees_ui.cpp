// Walls probe: the save record reaching for the interface that shows it.
// It must not build (house.walls).

#include "game/ui/UIManager.h"
