// Keeps a driven object on the surface of a track laid from pieces: after every update its height
// becomes that of the piece under it, read along the line from the piece's origin (where it was laid)
// to its end marker (exact for straights and ramps; turns stay level). Off every piece it keeps its height,
// or, holding at the edge, is put back where it last stood inside the rails.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace snackline {

class Chunk;
}  // namespace snackline
namespace platform {
class MeshRenderer;
}
namespace snackline {

class StayOnTrack : public platform::Component {
public:
    platform::Transform* track = nullptr;  // the pieces are its children
    // How far from a piece's start-to-end line the object still counts as on it: half the track's
    // width, and the bulge of a quarter turn's arc beyond that line.
    float reach = 7.0f;
    // The object may not leave the track: a move that takes `probe` (the part that stands on the track,
    // this object itself when null) off every floor of the pieces, or within edgeInset of its side, is
    // undone, the probe's own offset included.
    bool holdAtEdge = false;
    platform::Transform* probe = nullptr;
    float edgeInset = 0.5f;

    void LateUpdate() override;

private:
    bool InsideRails(const platform::Vector3& at);
    std::vector<Chunk*> pieces_;  // kept between frames, so that a frame allocates nothing
    std::vector<platform::MeshRenderer*> floors_;
    platform::Vector3 lastOn_{0.0f}, lastProbe_{0.0f};
    bool hasLastOn_ = false;
};

}  // namespace snackline
