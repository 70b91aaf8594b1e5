// Contacts: box colliders (axis-aligned in world space), trigger enter/exit callbacks on both sides,
// collision callbacks between solid colliders when a body is involved, and simple bodies with gravity.
// Pairs are found by sort-and-sweep along one axis (the track's), so the cost grows with the number
// of colliders and their overlaps along that axis, not with its square. Bounds are taken again only
// for colliders whose transform (or a parent's) or shape changed since the last step: transforms and
// shapes report their changes, so colliders that stay put cost nothing until the sweep (an object without a
// parent takes its colliders' bounds as it moves, while its pose is in the cache). The contact
// system keeps each collider's box and bounds in arrays of its own, so that a step reads transforms and
// those arrays, not the colliders. Events are dispatched in a fixed order: by the creation order of the
// two colliders.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Transform.h"

namespace platform {

class Rigidbody;

struct Bounds {
    Vector3 min{0.0f}, max{0.0f};
    // Strict overlap: boxes whose faces only touch do not overlap.
    bool Overlaps(const Bounds& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y && min.z < o.max.z &&
               o.min.z < max.z;
    }
};

class Collider : public Component {
public:
    // A trigger reports enters and exits with anything it overlaps; two solid colliders meet only when a
    // body is on one side, and report collisions.
    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool on);
    // A collider that never moves (level geometry): read when it is enabled; its bounds are taken then and
    // kept, and two static colliders are never paired.
    bool isStatic = false;
    // Centre of the shape in the object's own space; a change applies from the next contact step.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    // World-space bounds as of the last contact step (kept while disabled; on an object without a parent,
    // as of its last move), or computed now with ComputeBounds.
    Bounds bounds() const;
    Bounds ComputeBounds() const;
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Edge lengths, in the object's own space, of the box the contacts take for the shape.
    virtual Vector3 BoxSize() const = 0;
    // For the shape's own values (center, size): their bounds are taken again at the next step.
    void ShapeChanged();

private:
    friend class ContactSystem;
    Vector3 center_{0.0f};
    Bounds bounds_;  // kept from the contacts when disabled
    uint64_t serial_ = 0;
    int32_t id_ = -1;  // its records in the contacts while enabled
    int pairs_ = 0;    // overlapping pairs it is part of, as of the last step
    bool trigger_ = false;
    bool moving_ = false;  // registered as a moving collider: listed on its transform
};

class BoxCollider : public Collider {
public:
    // Edge lengths in the object's own space; a change applies from the next contact step.
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s) {
        size_ = s;
        ShapeChanged();
    }

protected:
    Vector3 BoxSize() const override { return size_; }

private:
    Vector3 size_{1.0f};
};

struct Collision {
    Collider* collider = nullptr;  // the other collider
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject() const;
};

// A body moved by the engine: velocity, optional gravity. Kinematic bodies only move when told.
class Rigidbody : public Component {
public:
    bool useGravity = true;
    bool isKinematic = false;
    Vector3 velocity{0.0f};
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    void MovePosition(const Vector3& p) { SetPosition(p); }
    void OnEnable() override;
    void OnDisable() override;
};

// Owned by the World. Keeps the enabled colliders and the overlapping pairs of the previous step.
class ContactSystem {
public:
    explicit ContactSystem(World& world) : world_(world) {}
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    // Axis along which pairs are swept (2 = z, the track).
    int sweepAxis = 2;

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);
    // Integrates bodies, finds overlaps and dispatches enter/exit events for this frame.
    void Step(float dt);
    size_t colliderCount() const { return entries_.size(); }
    size_t pairCount() const { return previous_.size(); }  // overlapping pairs as of the last step

private:
    friend class Transform;
    friend class Collider;
    struct Pair {
        uint64_t a, b;  // collider serials, a < b
        Collider* ca;
        Collider* cb;
        bool operator<(const Pair& o) const { return a < o.a || (a == o.a && b < o.b); }
    };
    struct Event {
        Pair pair;
        bool enter;
        bool operator<(const Event& o) const { return pair < o.pair; }
    };
    // An enabled collider's bounds: the sort and the sweep read this array alone, so it is kept small.
    struct Entry {
        Bounds bounds;
        uint32_t id : 30;  // a billion colliders at once, far beyond what memory holds
        // The collider's isStatic and isTrigger(), copied so that the sweep need not visit the collider.
        uint32_t fixed : 1;
        uint32_t trigger : 1;
    };
    // By collider id: what pairing two overlapping colliders reads, so that it need not visit them.
    struct Owner {
        Collider* collider;
        const GameObject* object;
        uint64_t serial;
    };
    // An enabled moving collider's box in its object's own space (centre, half the edge lengths), its
    // transform and the next moving collider listed on that transform: what a refresh of its bounds reads
    // instead of the collider.
    struct Shape {
        Vector3 center, halfSize;
        Transform* transform;
        uint32_t nextOnObject;
    };

    // The phases of Step, in order.
    void ForgetGone();  // the previous step's pairs let go of the colliders unregistered since
    void IntegrateBodies(float dt);
    void RefreshBounds();
    void SortAndSweep();
    template <int Axis>
    void SortAlong();
    template <int Axis>
    void SweepAlong();
    void Diff();
    void DispatchEvents();

    // Takes the bounds of the moving colliders at and under the listed transforms / under t again.
    void RefreshMoved();
    void RefreshUnder(Transform& t);
    void RefreshBelow(Transform& t);       // the subtrees under t's children
    void RefreshOn(const Transform& t);    // the colliders on t itself
    void RefreshRoot(const Transform& t);  // the same, out of line, for a root that moved
    // The bounds of the collider `id` and those after it on one object, at the object's world pose.
    void WriteBounds(uint32_t id, const Vector3& pos, const Quaternion& r, const Vector3& scale);
    // The pair of two overlapping colliders, unless they are on one object or both solid without a body.
    void AddPair(const Entry& ei, const Entry& ej);
    // previousIndex_ lookup of a pair of the previous step: its index in previous_, or -1.
    int32_t FindPrevious(uint64_t a, uint64_t b) const;
    void Dispatch(const Pair& p, bool enter);

    // From transforms and shapes: t's world pose (or a shape on it) may have changed; t goes away.
    void TransformMoved(Transform& t) {
        // A root with moving colliders on itself alone (a chain item, a runner): their bounds are taken at
        // once, while its pose is still in the cache, and the step need not visit it again. The others wait
        // for the step, which takes a moved subtree once however often its parts moved. Both out of line,
        // so that a move that reports here costs a test and a jump.
        if (!t.parent_ && t.movingBelow_ == 0)
            RefreshRoot(t);
        else
            ListMoved(t);
    }
    void ListMoved(Transform& t);
    void GrowMoved();
    void ForgetMoved(Transform& t);

    World& world_;
    // Sorted by the lower end after each step.
    std::vector<Entry> entries_;
    // By collider id: its box (moving colliders only), its index in entries_ and the collider itself. Ids
    // of disabled colliders are taken again.
    std::vector<Shape> shapes_;
    std::vector<uint32_t> slots_;
    std::vector<Owner> owners_;
    std::vector<uint32_t> freeIds_;
    size_t fixedEntries_ = 0;   // of them static
    size_t movingEntries_ = 0;  // and the others
    // Transforms with moving colliders at or under them that moved since the last step (null: gone since),
    // other than roots with colliders on themselves alone, which took their bounds as they moved: the first
    // movedCount_ of moved_.
    std::vector<Transform*> moved_;
    size_t movedCount_ = 0;
    size_t movedReach_ = 0;  // the moving colliders at and under them, counted when they were listed
    bool allMoved_ = false;  // so many that the refresh takes every moving collider, listed or not
    // Counts the steps: a transform is in moved_ when it was listed in the current one, and each step's
    // refresh takes a subtree once.
    uint64_t step_ = 1;
    std::vector<uint32_t> nextDynamic_;
    std::vector<Rigidbody*> bodies_;
    // This step's overlapping pairs in the order the sweep met them, and those of the previous step.
    std::vector<Pair> pairs_, previous_;
    // Open-addressing table of the previous step's pairs (index into previous_ + 1; 0 is empty), and
    // which of them are still overlapping.
    std::vector<uint32_t> previousIndex_;
    std::vector<uint8_t> stillOverlapping_;
    std::vector<Event> events_;
    // Serials of colliders unregistered since the last step while they were part of its pairs.
    std::vector<uint64_t> goneSerials_;
    uint64_t nextSerial_ = 1;
};

}  // namespace platform
