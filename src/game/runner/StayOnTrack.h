// Keeps a driven object on the surface of a track laid from pieces: after every update its height
// becomes that of the piece under it, read along the line from the piece's origin (where it was laid)
// to its end marker (exact for straights and ramps; turns stay level). Off every piece it keeps its height,
// or, holding at the edge, goes back to where it last stood on one.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace snackline {

class Chunk;

class StayOnTrack : public platform::Component {
public:
    platform::Transform* track = nullptr;  // the pieces are its children
    // How far from a piece's start-to-end line the object still counts as on it: half the track's
    // width, and the bulge of a quarter turn's arc beyond that line.
    float reach = 7.0f;
    // The object may not leave the track: a move that takes it off every piece is undone.
    bool holdAtEdge = false;

    void LateUpdate() override;

private:
    std::vector<Chunk*> pieces_;  // kept between frames, so that a frame allocates nothing
    platform::Vector3 lastOn_{0.0f};
    bool hasLastOn_ = false;
};

}  // namespace snackline
