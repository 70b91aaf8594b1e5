// Walls probe: a backend reaching for the engine's own bookkeeping, which only the engine sees.
// It must not build (house.walls).

#include "platform/detail/Scheduler.h"
