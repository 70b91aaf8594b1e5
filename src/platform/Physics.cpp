// Sort-and-sweep contacts. Colliders stay sorted by their lower bound along the sweep axis between
// frames, so the insertion sort costs little when things move smoothly. Enters and exits are the
// differences from the previous step's pairs, found through a hash table of those, and dispatched
// sorted by collider serial.
#include "platform/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform {

namespace {

// A rotated box: the axis-aligned box around its corners. Apart, so that the common case stays short.
[[gnu::noinline]] Bounds RotatedBoxBounds(const Vector3& pos, const Quaternion& r, const Vector3& scale,
                                          const Vector3& center, const Vector3& halfSize) {
    Vector3 half = glm::abs(halfSize * scale);
    const Vector3 c = pos + r * (center * scale);
    const glm::mat3 m = glm::mat3_cast(r);
    const Vector3 e = half;
    half = Vector3(std::fabs(m[0][0]) * e.x + std::fabs(m[1][0]) * e.y + std::fabs(m[2][0]) * e.z,
                   std::fabs(m[0][1]) * e.x + std::fabs(m[1][1]) * e.y + std::fabs(m[2][1]) * e.z,
                   std::fabs(m[0][2]) * e.x + std::fabs(m[1][2]) * e.y + std::fabs(m[2][2]) * e.z);
    return {c - half, c + half};
}

// The bounds of a box (centre and half the edge lengths, in its object's space) on an object at the given
// world pose.
// Inline, and in registers up to the caller's stores: this runs for every collider that moved, every step.
[[gnu::always_inline]] inline Bounds BoxBounds(const Vector3& pos, const Quaternion& r, const Vector3& scale,
                                               const Vector3& center, const Vector3& halfSize) {
    // Turned unless x, y and z are all zero (of either sign; NaN counts as turned): tested on their bits at
    // once, which takes fewer instructions than three float comparisons.
    const uint32_t turn = std::bit_cast<uint32_t>(r.x) | std::bit_cast<uint32_t>(r.y) | std::bit_cast<uint32_t>(r.z);
    if ((turn << 1) != 0) return RotatedBoxBounds(pos, r, scale, center, halfSize);
    const Vector3 h = halfSize * scale;
    const Vector3 half(std::fabs(h.x), std::fabs(h.y), std::fabs(h.z));
    const Vector3 c = pos + center * scale;
    return {c - half, c + half};
}

// Two solid colliders pair only when a body is on one side. Apart, so that the common case (a trigger)
// stays short.
[[gnu::noinline]] bool EitherHasBody(const Collider& a, const Collider& b) {
    return a.attachedRigidbody() || b.attachedRigidbody();
}

uint64_t PairHash(uint64_t a, uint64_t b) {
    return (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
}

}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    world().contacts.Register(*this);
}
void Collider::OnDisable() {
    world().contacts.Unregister(*this);
}

Bounds Collider::ComputeBounds() const {
    Vector3 pos, scale;
    Quaternion r;
    gameObject().transform().GetWorldPose(pos, r, scale);
    return BoxBounds(pos, r, scale, center_, 0.5f * BoxSize());
}

Bounds Collider::bounds() const {
    if (id_ < 0) return bounds_;
    const ContactSystem& contacts = world().contacts;
    return contacts.entries_[contacts.slots_[static_cast<size_t>(id_)]].bounds;
}

void Collider::SetTrigger(bool on) {
    trigger_ = on;
    if (id_ >= 0) {
        ContactSystem& contacts = world().contacts;
        contacts.entries_[contacts.slots_[static_cast<size_t>(id_)]].trigger = on;
    }
}

void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Only a moving collider takes its bounds again; a static one keeps those of its registration.
    if (!moving_) return;
    ContactSystem::Shape& shape = world().contacts.shapes_[static_cast<size_t>(id_)];
    shape.center = center_;
    shape.halfSize = 0.5f * BoxSize();
    world().contacts.TransformMoved(gameObject().transform());
}

GameObject* Collision::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

Vector3 Rigidbody::position() const {
    return transform().position();
}
void Rigidbody::SetPosition(const Vector3& p) {
    transform().SetPosition(p);
}
void Rigidbody::OnEnable() {
    world().contacts.Register(*this);
}
void Rigidbody::OnDisable() {
    world().contacts.Unregister(*this);
}

void ContactSystem::Register(Collider& c) {
    if (c.id_ >= 0) return;
    if (c.serial_ == 0) c.serial_ = nextSerial_++;
    uint32_t id;
    if (freeIds_.empty()) {
        id = static_cast<uint32_t>(shapes_.size());
        shapes_.emplace_back();
        slots_.push_back(0);
        owners_.push_back({});
    } else {
        id = freeIds_.back();
        freeIds_.pop_back();
    }
    c.id_ = static_cast<int32_t>(id);
    slots_[id] = static_cast<uint32_t>(entries_.size());
    owners_[id] = {&c, &c.gameObject(), c.serial_};
    entries_.push_back({c.ComputeBounds(), id, c.isStatic, c.trigger_});  // it may have moved while it was disabled
    if (c.isStatic) {
        ++fixedEntries_;
        return;
    }
    // A moving collider is listed on its transform, which counts it for itself and its parents: a move
    // of any of them brings it to the next step's refresh.
    Transform& t = c.gameObject().transform();
    c.moving_ = true;
    ++movingEntries_;
    shapes_[id] = {c.center_, 0.5f * c.BoxSize(), &t, t.colliders_};
    t.colliders_ = id;
    ++t.movingHere_;
    if (t.parent_) t.parent_->CountMovingBelow(1);
}

void ContactSystem::Unregister(Collider& c) {
    if (c.id_ < 0) return;
    const uint32_t id = static_cast<uint32_t>(c.id_);
    // Swap with the last: the order along the sweep axis is restored by the next step's sort.
    const size_t slot = slots_[id];
    c.bounds_ = entries_[slot].bounds;
    if (entries_[slot].fixed) --fixedEntries_;
    entries_[slot] = entries_.back();
    slots_[entries_[slot].id] = static_cast<uint32_t>(slot);
    entries_.pop_back();
    owners_[id] = {};
    c.id_ = -1;
    freeIds_.push_back(id);
    if (c.moving_) {
        Transform& t = c.gameObject().transform();
        uint32_t* link = &t.colliders_;
        while (*link != id) link = &shapes_[*link].nextOnObject;
        *link = shapes_[id].nextOnObject;
        shapes_[id] = {};
        c.moving_ = false;
        --movingEntries_;
        --t.movingHere_;
        if (t.parent_) t.parent_->CountMovingBelow(-1);
    }
    // Pairs of the previous step must not point at it any more (it may be freed before the next step): its
    // serial is noted, and the next step clears them all in one pass. Scanning the pairs here would make
    // a scene's teardown cost the number of its colliders times their pairs.
    if (c.pairs_ == 0) return;
    goneSerials_.push_back(c.serial_);
    c.pairs_ = 0;
}

void ContactSystem::ForgetGone() {
    if (goneSerials_.empty()) return;
    std::sort(goneSerials_.begin(), goneSerials_.end());
    const auto gone = [this](uint64_t serial) {
        return std::binary_search(goneSerials_.begin(), goneSerials_.end(), serial);
    };
    for (Pair& p : previous_) {
        if (p.ca && gone(p.a)) p.ca = nullptr;
        if (p.cb && gone(p.b)) p.cb = nullptr;
    }
    goneSerials_.clear();
}

void ContactSystem::Register(Rigidbody& b) {
    if (std::find(bodies_.begin(), bodies_.end(), &b) == bodies_.end()) bodies_.push_back(&b);
}
void ContactSystem::Unregister(Rigidbody& b) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
}

void ContactSystem::Step(float dt) {
    ForgetGone();
    IntegrateBodies(dt);
    RefreshBounds();
    SortAndSweep();
    Diff();
    DispatchEvents();
}

void ContactSystem::IntegrateBodies(float dt) {
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic || !b->isActiveAndEnabled()) continue;
        if (b->useGravity) b->velocity += gravity * dt;
        b->SetPosition(b->position() + b->velocity * dt);
    }
}

void ContactSystem::ListMoved(Transform& t) {
    if (t.listedStep_ == step_) return;
    t.listedStep_ = step_;
    if (allMoved_) return;  // the refresh takes every moving collider anyway
    movedReach_ += t.movingHere_ + t.movingBelow_;
    if (movedReach_ >= movingEntries_) {
        allMoved_ = true;  // as many to visit as there are moving colliders: no use listing more
        return;
    }
    if (movedCount_ == moved_.size()) GrowMoved();
    t.movedSlot_ = movedCount_;
    moved_[movedCount_++] = &t;
}

void ContactSystem::GrowMoved() {
    moved_.resize(2 * moved_.size() + 64);
}

void ContactSystem::ForgetMoved(Transform& t) {
    // Listed in this step, and not merely counted among all that moved.
    if (t.listedStep_ == step_ && t.movedSlot_ < movedCount_ && moved_[t.movedSlot_] == &t)
        moved_[t.movedSlot_] = nullptr;
}

void ContactSystem::RefreshBounds() {
    // Only the colliders at or under a transform that moved (or whose shape changed) since the last step
    // take their bounds again: the others have the same transforms and shapes, hence the same bounds.
    if (allMoved_) {
        // As many colliders to visit as there are moving ones (the game's chain, which moves with the
        // runner and item by item): every moving one in the order of the entries is quicker.
        for (Entry& e : entries_) {
            if (e.fixed) continue;
            const Shape& shape = shapes_[e.id];
            Vector3 pos, scale;
            Quaternion r;
            shape.transform->GetWorldPose(pos, r, scale);
            e.bounds = BoxBounds(pos, r, scale, shape.center, shape.halfSize);
        }
    } else {
        RefreshMoved();
    }
    // The list is empty again: a new step number unlists every transform at once.
    movedCount_ = 0;
    movedReach_ = 0;
    allMoved_ = false;
    ++step_;
}

[[gnu::always_inline]] inline void ContactSystem::WriteBounds(uint32_t id, const Vector3& pos, const Quaternion& r,
                                                              const Vector3& scale) {
    for (; id != Transform::kNoCollider; id = shapes_[id].nextOnObject) {
        const Shape& shape = shapes_[id];
        entries_[slots_[id]].bounds = BoxBounds(pos, r, scale, shape.center, shape.halfSize);
    }
}

[[gnu::always_inline]] inline void ContactSystem::RefreshOn(const Transform& t) {
    if (t.colliders_ == Transform::kNoCollider) return;
    if (!t.parent_) return RefreshRoot(t);
    // One pose for all the colliders on the object.
    Vector3 pos, scale;
    Quaternion r;
    t.GetWorldPose(pos, r, scale);
    WriteBounds(t.colliders_, pos, r, scale);
}

void ContactSystem::RefreshRoot(const Transform& t) {
    // A root's pose is its local one: read in place, with nothing to put together on the stack.
    WriteBounds(t.colliders_, t.localPosition_, t.localRotation_, t.localScale_);
}

void ContactSystem::RefreshMoved() {
    Transform* const* moved = moved_.data();
    const size_t count = movedCount_;
    for (size_t k = 0; k < count; ++k) {
        // When many moved (a chain), their objects are all over the heap: ask for them ahead. A transform
        // spans two cache lines (its pose, then what the contacts keep on it).
        if (k + 16 < count)
            if (const char* ahead = reinterpret_cast<const char*>(moved[k + 16])) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
        Transform* t = moved[k];
        if (!t || t->refreshedStep_ == step_) continue;  // null: destroyed since it moved
        t->refreshedStep_ = step_;
        RefreshOn(*t);
        if (t->movingBelow_ != 0) RefreshBelow(*t);
    }
}

void ContactSystem::RefreshUnder(Transform& t) {
    // A subtree is taken once per step, though it may be under several moved transforms (an item that
    // moved in a chain that moved).
    if (t.refreshedStep_ == step_) return;
    t.refreshedStep_ = step_;
    RefreshOn(t);
    if (t.movingBelow_ != 0) RefreshBelow(t);  // else the parts of an item: not one needs looking at
}

void ContactSystem::RefreshBelow(Transform& t) {
    for (Transform* child : t.children_)
        if ((child->movingHere_ | child->movingBelow_) != 0) RefreshUnder(*child);
}

void ContactSystem::SortAndSweep() {
    // The axis fixed at compile time: the ends along it are read straight from the bounds.
    switch (sweepAxis) {
        case 0:
            SortAlong<0>();
            SweepAlong<0>();
            break;
        case 1:
            SortAlong<1>();
            SweepAlong<1>();
            break;
        default:
            SortAlong<2>();
            SweepAlong<2>();
            break;
    }
}

template <int Axis>
void ContactSystem::SortAlong() {
    // Insertion sort by lower bound: nearly sorted from the last step. When the order is far off (the
    // first step after a scene was built, teleports, another axis) it gives up and sorts in n log n instead.
    const size_t n = entries_.size();
    if (n < 2) return;
    const size_t budget = 8 * n + 64;
    size_t shifts = 0;
    Entry* const a = entries_.data();
    // The largest lower end so far, in a register: the scan over entries in order reads each one once.
    float top = a[0].bounds.min[Axis];
    for (size_t i = 1; i < n; ++i) {
        const float lo = a[i].bounds.min[Axis];
        if (top <= lo) {
            top = lo;
            continue;
        }
        const Entry e = a[i];
        size_t j = i;
        while (j > 0 && a[j - 1].bounds.min[Axis] > lo) {
            a[j] = a[j - 1];
            slots_[a[j].id] = static_cast<uint32_t>(j);
            --j;
            ++shifts;
        }
        a[j] = e;
        slots_[e.id] = static_cast<uint32_t>(j);
        if (shifts > budget) {
            std::stable_sort(entries_.begin(), entries_.end(),
                             [](const Entry& x, const Entry& y) { return x.bounds.min[Axis] < y.bounds.min[Axis]; });
            for (size_t k = 0; k < n; ++k) slots_[a[k].id] = static_cast<uint32_t>(k);
            return;
        }
    }
}

template <int Axis>
void ContactSystem::SweepAlong() {
    const size_t n = entries_.size();
    if (fixedEntries_ != 0) {
        // nextDynamic_[j]: the first moving collider at or after j. A static collider only looks for moving
        // ones, so a pile of level geometry at one spot (the money meter's tiles) costs nothing.
        nextDynamic_.resize(n + 1);
        nextDynamic_[n] = static_cast<uint32_t>(n);
        for (size_t j = n; j-- > 0;)
            nextDynamic_[j] = entries_[j].fixed ? nextDynamic_[j + 1] : static_cast<uint32_t>(j);
    }
    pairs_.clear();
    // Walked by pointer: an index into 28-byte entries costs a multiplication at every step.
    const Entry* const first = entries_.data();
    const Entry* const last = first + n;
    for (const Entry* ei = first; ei != last; ++ei) {
        const float end = ei->bounds.max[Axis];
        if (!ei->fixed) {
            for (const Entry* ej = ei + 1; ej != last && ej->bounds.min[Axis] < end; ++ej)
                if (ei->bounds.Overlaps(ej->bounds)) AddPair(*ei, *ej);
        } else {
            // Level geometry never meets itself: only the moving colliders after it.
            const size_t i = static_cast<size_t>(ei - first);
            for (size_t j = nextDynamic_[i + 1]; j < n && first[j].bounds.min[Axis] < end; j = nextDynamic_[j + 1])
                if (ei->bounds.Overlaps(first[j].bounds)) AddPair(*ei, first[j]);
        }
    }
}

void ContactSystem::AddPair(const Entry& ei, const Entry& ej) {
    const Owner& a = owners_[ei.id];
    const Owner& b = owners_[ej.id];
    if (a.object == b.object) return;
    if (!(ei.trigger | ej.trigger) && !EitherHasBody(*a.collider, *b.collider)) return;
    if (a.serial < b.serial)
        pairs_.push_back({a.serial, b.serial, a.collider, b.collider});
    else
        pairs_.push_back({b.serial, a.serial, b.collider, a.collider});
}

int32_t ContactSystem::FindPrevious(uint64_t a, uint64_t b) const {
    const size_t mask = previousIndex_.size() - 1;
    for (size_t h = PairHash(a, b) >> 32;; ++h) {
        const uint32_t k = previousIndex_[h & mask];
        if (k == 0) return -1;
        const Pair& p = previous_[k - 1];
        if (p.a == a && p.b == b) return static_cast<int32_t>(k - 1);
    }
}

void ContactSystem::Diff() {
    // The previous step's pairs in a table at most half full.
    size_t capacity = 16;
    while (capacity < 2 * previous_.size()) capacity *= 2;
    previousIndex_.assign(capacity, 0);
    for (size_t k = 0; k < previous_.size(); ++k) {
        size_t h = PairHash(previous_[k].a, previous_[k].b) >> 32;
        while (previousIndex_[h & (capacity - 1)] != 0) ++h;
        previousIndex_[h & (capacity - 1)] = static_cast<uint32_t>(k + 1);
    }
    stillOverlapping_.assign(previous_.size(), 0);

    // Differences from the previous step: pairs new in this one enter, pairs gone from it exit. Pair
    // counts follow the change of pairs (cheaper than touching every collider).
    events_.clear();
    // The sweep meets the pairs in nearly the same order every step: the one after the previous pair last
    // met is tried before the table.
    size_t next = 0;
    for (const Pair& p : pairs_) {
        const int32_t k = next < previous_.size() && previous_[next].a == p.a && previous_[next].b == p.b
                              ? static_cast<int32_t>(next)
                              : FindPrevious(p.a, p.b);
        if (k < 0) {
            events_.push_back({p, true});
            continue;
        }
        next = static_cast<size_t>(k) + 1;
        stillOverlapping_[static_cast<size_t>(k)] = 1;
        // A collider disabled and enabled again since the last step dropped its count and its place in
        // the old pair: it counts the pair again.
        const Pair& old = previous_[static_cast<size_t>(k)];
        if (!old.ca) ++p.ca->pairs_;
        if (!old.cb) ++p.cb->pairs_;
    }
    for (size_t k = 0; k < previous_.size(); ++k) {
        if (stillOverlapping_[k]) continue;
        events_.push_back({previous_[k], false});
    }
    // In pair order: exits and enters interleaved deterministically.
    std::sort(events_.begin(), events_.end());
    previous_.swap(pairs_);
    // The counts of the entering and exiting pairs, in a pass of their own that asks for the colliders
    // ahead (they are all over the heap when a long chain passes a row of items).
    const size_t n = events_.size();
    for (size_t k = 0; k < n; ++k) {
        if (k + 8 < n)
            for (const Collider* c : {events_[k + 8].pair.ca, events_[k + 8].pair.cb})
                if (c) __builtin_prefetch(c, 1);
        const Event& e = events_[k];
        const int change = e.enter ? 1 : -1;
        if (e.pair.ca) e.pair.ca->pairs_ += change;
        if (e.pair.cb) e.pair.cb->pairs_ += change;
    }
}

void ContactSystem::DispatchEvents() {
    // When many events come at once, their objects and component lists are all over the heap: asked for
    // a few events ahead, one step along the pointers at a time (the colliders were counted just before).
    // Every collider of an event is still in memory until the end of the frame.
    const size_t n = events_.size();
    for (size_t k = 0; k < n; ++k) {
        if (k + 4 < n)
            for (const Collider* c : {events_[k + 4].pair.ca, events_[k + 4].pair.cb})
                if (c) {
                    __builtin_prefetch(&c->gameObject().components());
                    __builtin_prefetch(&c->gameObject().tag);
                }
        if (k + 2 < n)
            for (const Collider* c : {events_[k + 2].pair.ca, events_[k + 2].pair.cb})
                if (c) __builtin_prefetch(c->gameObject().components().data());
        if (k + 1 < n)  // the components themselves, through the list as it is now
            for (const Collider* c : {events_[k + 1].pair.ca, events_[k + 1].pair.cb})
                if (c)
                    for (const auto& component : c->gameObject().components()) __builtin_prefetch(component.get());
        Dispatch(events_[k].pair, events_[k].enter);
    }
}

void ContactSystem::Dispatch(const Pair& p, bool enter) {
    // The pointers are re-checked before each side: an earlier callback may have disabled a collider.
    auto live = [](Collider* c) { return c && c->id_ >= 0 && !c->destroyed(); };
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? p.ca : p.cb;
        Collider* other = side == 0 ? p.cb : p.ca;
        if (!live(self) || !live(other)) return;
        GameObject& go = self->gameObject();
        const bool trigger = self->isTrigger() || other->isTrigger();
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
