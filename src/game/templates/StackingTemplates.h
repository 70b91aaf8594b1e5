// What the stacking scene's layout needs to know of the stacking templates' shapes.
#pragma once

namespace snackline {

// Height of the rail the top plate's carriage runs along, above the plate's hook point.
inline constexpr float kTopPlateRailHeight = 0.55f;

}  // namespace snackline
