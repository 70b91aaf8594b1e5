// Walls control: the interface including the save record, as it may. It must build, so that the
// probes beside it fail for their includes and not for a broken set-up (house.walls).

#include "game/save/DataManager.h"
