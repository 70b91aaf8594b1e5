// Finding the piece under the object and its height there.
#include "game/runner/StayOnTrack.h"

#include <glm/geometric.hpp>

#include "game/runner/Chunk.h"
#include "platform/GameObject.h"

namespace snackline {

using platform::Vector2;
using platform::Vector3;

void StayOnTrack::LateUpdate() {
    if (!track) return;
    pieces_.clear();
    track->gameObject().GetComponentsInChildren(pieces_);
    Vector3 at = transform().position();
    const Vector2 here(at.x, at.z);
    float nearest = reach;
    bool found = false;
    for (const Chunk* piece : pieces_) {
        if (!piece->end) continue;
        const Vector3 s = piece->transform().position();  // where the generator put the piece
        const Vector3 e = piece->end->position();
        const Vector2 along(e.x - s.x, e.z - s.z);
        const float length2 = glm::dot(along, along);
        if (length2 <= 0.0f) continue;
        const Vector2 from = here - Vector2(s.x, s.z);
        const float t = glm::dot(from, along) / length2;
        if (t < 0.0f || t > 1.0f) continue;
        const float off = glm::length(from - along * t);
        if (off > nearest) continue;
        nearest = off;
        at.y = s.y + (e.y - s.y) * t;
        found = true;
    }
    if (found) {
        transform().SetPosition(at);
        lastOn_ = at;
        hasLastOn_ = true;
    } else if (holdAtEdge && hasLastOn_) {
        transform().SetPosition(lastOn_);
    }
}

}  // namespace snackline
