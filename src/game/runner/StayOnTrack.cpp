// Finding the piece under the object and its height there.
#include "game/runner/StayOnTrack.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "game/runner/Chunk.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"

namespace snackline {

using platform::Vector2;
using platform::Vector3;

// Works in two steps each frame: the object first takes the height of the nearest piece, then,
// with holdAtEdge set, the probe's world position is tested against the floor boxes. The height
// comes first so that the position kept for later already carries it. A passed test stores the
// object's position and the probe's local offset; a failed one puts both back, which needs at
// least one earlier pass.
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
        // Fraction of the way along the piece, measured on the ground plane. For a piece from z 0
        // to z 10 rising from 0 to 2, an object at z 3 gets t 0.3 and height 0.6.
        const float t = glm::dot(from, along) / length2;
        if (t < 0.0f || t > 1.0f) continue;
        const float off = glm::length(from - along * t);
        if (off > nearest) continue;
        nearest = off;
        at.y = s.y + (e.y - s.y) * t;
        found = true;
    }
    if (found) transform().SetPosition(at);
    if (!holdAtEdge) return;
    platform::Transform& standing = probe ? *probe : transform();
    if (InsideRails(standing.position())) {
        lastOn_ = transform().position();
        lastProbe_ = standing.localPosition();
        hasLastOn_ = true;
        return;
    }
    if (!hasLastOn_) return;
    transform().SetPosition(lastOn_);
    if (probe) {
        probe->SetLocalPosition(lastProbe_);
        if (auto* body = probe->gameObject().GetComponent<platform::Rigidbody2D>()) {
            const Vector3 p = probe->position();
            body->SetPosition(Vector2(p.x, p.y));
        }
    }
}

bool StayOnTrack::InsideRails(const Vector3& at) {
    // The pieces are the run's own track: each length of it has a unit box named "Floor", scaled to the
    // track's width and the length's extent.
    if (floors_.empty()) {
        // Filled once and then kept, so the track must have its floors by the first successful
        // search; while none is found, each call searches again.
        std::vector<platform::MeshRenderer*> all;
        track->gameObject().GetComponentsInChildren(all);
        for (platform::MeshRenderer* r : all)
            if (r->gameObject().name == "Floor") floors_.push_back(r);
    }
    for (const platform::MeshRenderer* floor : floors_) {
        const platform::Transform& f = floor->transform();
        const glm::vec4 local = glm::inverse(f.localToWorldMatrix()) * glm::vec4(at, 1.0f);
        // The inset is in world units but the box is one unit wide, hence the division: width 8
        // and inset 0.5 give 0.4375, or 3.5 units from the centre. Length gets no inset, so
        // crossing from one piece to the next is not held.
        const float halfWidth = 0.5f - edgeInset / std::max(f.lossyScale().x, 1e-3f);
        if (std::abs(local.x) <= halfWidth && std::abs(local.z) <= 0.5f) return true;
    }
    return false;
}

}  // namespace snackline
