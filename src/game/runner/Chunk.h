// A track piece's two markers: where the piece begins and where the next one attaches. The level
// generator lays pieces end to end by them; the piece itself has no behaviour.
#pragma once

#include "platform/Component.h"

namespace snackline {

class Chunk : public platform::Component {
public:
    platform::Transform* start = nullptr;  // the piece's entry, for whoever edits the piece; no code reads it
    platform::Transform* end = nullptr;    // position and rotation at which the next piece begins
};

}  // namespace snackline
