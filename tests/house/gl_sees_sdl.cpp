// Walls probe: the shared GL renderers reaching for the desktop backend that draws with them.
// It must not build (house.walls).

#include "platform/sdl/SdlBackend.h"
