// Distances of the course that several parts of the game rely on: how tall the runner's box stands,
// how the chain stretches ahead of the runner, where the end zones stand behind the finish line, how
// fast the runner crosses them, and how much room a layout leaves between its last gate or hurdle and
// the finish. The runner rig, the item base, the course templates and the content check all read them
// from here.
#pragma once

namespace snackline::course {

// The runner's pick-up box stands this tall from its feet. Course pieces that must meet a given part of
// the runner (the money meter's tiles meet the top of the climbing runner) are placed by it.
inline constexpr float kRunnerBoxHeight = 3.0f;

// The chain: the first item rides this far ahead of the runner, every further one a spacing farther.
inline constexpr float kFirstSlotAhead = 2.6f;
inline constexpr float kChainSpacing = 4.0f;

// The free stretch before the finish line: room for the longest chain a layout allows (every item it
// places) plus a margin, so that the whole chain is through the last gate or hurdle before its front
// item reaches the finish, where steering stops.
inline constexpr float kFreeStretchMargin = 8.0f;
constexpr float FreeStretch(int items) {
    return static_cast<float>(items) * kChainSpacing + kFreeStretchMargin;
}

// The level end, measured along the track from its finish line. Items are served as they cross the
// serving line onto plates set in rows beside the track; the money meter stands just past the plates.
inline constexpr float kServeZ = 12.0f;
inline constexpr int kPlatesPerRow = 4;
inline constexpr float kPlateRowSpacing = 2.4f;
inline constexpr float kPlateColumnSpacing = 1.9f;
inline constexpr float kFirstPlateX = -5.8f;
inline constexpr float kFirstPlateRowZ = kServeZ + 3.0f;
constexpr int PlateRows(int plates) {
    return plates < 1 ? 1 : (plates + kPlatesPerRow - 1) / kPlatesPerRow;
}
// The foot of the money meter, this far past the last row of plates.
inline constexpr float kMeterPastPlates = 3.2f;
constexpr float MeterZ(int plates) {
    return kFirstPlateRowZ + static_cast<float>(PlateRows(plates) - 1) * kPlateRowSpacing + kMeterPastPlates;
}
// The track has to run on this far past the money meter (its column and the climb's view).
inline constexpr float kTrackPastMeter = 8.0f;

// The runner's pace from the finish line on: the chain is served briskly and the climb follows soon.
inline constexpr float kServingSpeed = 25.0f;

}  // namespace snackline::course
