// Sort-and-sweep contacts. Colliders stay sorted by their lower bound along the sweep axis between
// frames, so the insertion sort costs little when things move smoothly. Pairs are kept sorted by
// collider serial; enters and exits are the differences from the previous step.
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform {

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { world().contacts.Register(*this); }
void Collider::OnDisable() { world().contacts.Unregister(*this); }

Bounds BoxCollider::ComputeBounds() const {
    Vector3 pos, scale;
    Quaternion r;
    transform().GetWorldPose(pos, r, scale);
    Vector3 half = glm::abs(0.5f * size * scale);
    if (r.x == 0.0f && r.y == 0.0f && r.z == 0.0f) {
        const Vector3 c = pos + center * scale;
        return {c - half, c + half};
    }
    // Rotated box: the axis-aligned box around its corners.
    const Vector3 c = pos + r * (center * scale);
    const glm::mat3 m = glm::mat3_cast(r);
    const Vector3 e = half;
    half = Vector3(std::fabs(m[0][0]) * e.x + std::fabs(m[1][0]) * e.y + std::fabs(m[2][0]) * e.z,
                   std::fabs(m[0][1]) * e.x + std::fabs(m[1][1]) * e.y + std::fabs(m[2][1]) * e.z,
                   std::fabs(m[0][2]) * e.x + std::fabs(m[1][2]) * e.y + std::fabs(m[2][2]) * e.z);
    return {c - half, c + half};
}

GameObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

Vector3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::SetPosition(const Vector3& p) { transform().SetPosition(p); }
void Rigidbody::OnEnable() { world().contacts.Register(*this); }
void Rigidbody::OnDisable() { world().contacts.Unregister(*this); }

void ContactSystem::Register(Collider& c) {
    if (c.slot_ >= 0) return;
    if (c.serial_ == 0) c.serial_ = nextSerial_++;
    c.slot_ = static_cast<int>(entries_.size());
    c.bounds_ = c.ComputeBounds();
    entries_.push_back({c.bounds_.min[sweepAxis], c.bounds_.max[sweepAxis], &c, c.isStatic});
}

void ContactSystem::Unregister(Collider& c) {
    if (c.slot_ < 0) return;
    // Swap with the last: the order along the sweep axis is restored by the next step's sort.
    const size_t slot = static_cast<size_t>(c.slot_);
    entries_[slot] = entries_.back();
    entries_[slot].c->slot_ = static_cast<int>(slot);
    entries_.pop_back();
    c.slot_ = -1;
    // Pairs of the previous step must not point at it any more (it may be freed before the next step).
    if (c.pairs_ == 0) return;
    for (auto& p : previous_) {
        if (p.ca == &c) p.ca = nullptr;
        if (p.cb == &c) p.cb = nullptr;
    }
    c.pairs_ = 0;
}

void ContactSystem::Register(Rigidbody& b) {
    if (std::find(bodies_.begin(), bodies_.end(), &b) == bodies_.end()) bodies_.push_back(&b);
}
void ContactSystem::Unregister(Rigidbody& b) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
}

void ContactSystem::Step(float dt) {
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic || !b->isActiveAndEnabled()) continue;
        if (b->useGravity) b->velocity += gravity * dt;
        b->SetPosition(b->position() + b->velocity * dt);
    }
    const int axis = sweepAxis;
    for (Entry& e : entries_) {
        if (e.fixed) continue;  // kept from registration
        e.c->bounds_ = e.c->ComputeBounds();
        e.lo = e.c->bounds_.min[axis];
        e.hi = e.c->bounds_.max[axis];
    }
    // Insertion sort by lower bound: nearly sorted from the last step. When the order is far off (the
    // first step after a scene was built, teleports) it gives up and sorts in n log n instead.
    const size_t n = entries_.size();
    const size_t budget = 8 * n + 64;
    size_t shifts = 0;
    for (size_t i = 1; i < n && shifts <= budget; ++i) {
        if (entries_[i - 1].lo <= entries_[i].lo) continue;
        const Entry e = entries_[i];
        size_t j = i;
        while (j > 0 && entries_[j - 1].lo > e.lo) {
            entries_[j] = entries_[j - 1];
            entries_[j].c->slot_ = static_cast<int>(j);
            --j;
            ++shifts;
        }
        entries_[j] = e;
        e.c->slot_ = static_cast<int>(j);
    }
    if (shifts > budget) {
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.lo < b.lo; });
        for (size_t i = 0; i < n; ++i) entries_[i].c->slot_ = static_cast<int>(i);
    }
    // nextDynamic_[j]: the first moving collider at or after j. A static collider only looks for moving
    // ones, so a pile of level geometry at one spot (the money meter's tiles) costs nothing.
    nextDynamic_.resize(n + 1);
    nextDynamic_[n] = static_cast<uint32_t>(n);
    for (size_t j = n; j-- > 0;) nextDynamic_[j] = entries_[j].fixed ? nextDynamic_[j + 1] : static_cast<uint32_t>(j);
    pairs_.clear();
    for (size_t i = 0; i < n; ++i) {
        const float end = entries_[i].hi;
        const bool staticA = entries_[i].fixed;
        for (size_t j = staticA ? nextDynamic_[i + 1] : i + 1; j < n && entries_[j].lo < end;
             j = staticA ? nextDynamic_[j + 1] : j + 1) {
            if (staticA && entries_[j].fixed) continue;  // level geometry never meets itself
            Collider* a = entries_[i].c;
            Collider* b = entries_[j].c;
            if (!a->bounds_.Overlaps(b->bounds_)) continue;
            if (&a->gameObject() == &b->gameObject()) continue;
            if (!a->isTrigger && !b->isTrigger && !a->attachedRigidbody() && !b->attachedRigidbody()) continue;
            if (a->serial_ < b->serial_)
                pairs_.push_back({a->serial_, b->serial_, a, b});
            else
                pairs_.push_back({b->serial_, a->serial_, b, a});
        }
    }
    std::sort(pairs_.begin(), pairs_.end());

    // Differences from the previous step, in pair order: exits and enters interleaved deterministically.
    events_.clear();
    eventIsEnter_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < pairs_.size() && pairs_[i] < previous_[j])) {
            events_.push_back(pairs_[i++]);
            eventIsEnter_.push_back(1);
        } else if (i == pairs_.size() || previous_[j] < pairs_[i]) {
            events_.push_back(previous_[j++]);
            eventIsEnter_.push_back(0);
        } else {
            ++i;
            ++j;
        }
    }
    // Pair counts follow the change of pairs (cheaper than touching every collider).
    for (const Pair& p : previous_) {
        if (p.ca) --p.ca->pairs_;
        if (p.cb) --p.cb->pairs_;
    }
    previous_.swap(pairs_);
    for (const Pair& p : previous_) {
        ++p.ca->pairs_;
        ++p.cb->pairs_;
    }
    for (size_t k = 0; k < events_.size(); ++k) Dispatch(events_[k], eventIsEnter_[k] != 0);
}

void ContactSystem::Dispatch(const Pair& p, bool enter) {
    // The pointers are re-checked before each side: an earlier callback may have disabled a collider.
    auto live = [](Collider* c) { return c && c->slot_ >= 0 && !c->destroyed(); };
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? p.ca : p.cb;
        Collider* other = side == 0 ? p.cb : p.ca;
        if (!live(self) || !live(other)) return;
        GameObject& go = self->gameObject();
        const bool trigger = self->isTrigger || other->isTrigger;
        auto& comps = go.components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->destroyed() || !c->enabled()) continue;
            if (trigger) {
                if (enter)
                    c->OnTriggerEnter(*other);
                else
                    c->OnTriggerExit(*other);
            } else if (enter) {
                Collision col{other, other->attachedRigidbody()};
                c->OnCollisionEnter(col);
            }
            if (!live(self) || !live(other)) return;
        }
    }
}

}  // namespace platform
