// Contacts: box colliders (axis-aligned in world space), trigger enter/exit callbacks on both sides,
// collision callbacks between solid colliders when a body is involved, and simple bodies with gravity.
// Pairs are found by sort-and-sweep along one axis (the track's), so the cost grows with the number
// of colliders and their overlaps along that axis, not with its square. Events are dispatched in
// a fixed order: by the creation order of the two colliders.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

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
    bool isTrigger = false;
    // A collider that never moves (level geometry): read when it is enabled; its bounds are taken then and kept,
    // and two static colliders are never paired.
    bool isStatic = false;
    Vector3 center{0.0f};
    // World-space bounds as of the last contact step (or computed now with ComputeBounds).
    const Bounds& bounds() const { return bounds_; }
    virtual Bounds ComputeBounds() const = 0;
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ContactSystem;
    Bounds bounds_;
    uint64_t serial_ = 0;
    int slot_ = -1;
    int pairs_ = 0;  // overlapping pairs it is part of, as of the last step
};

class BoxCollider : public Collider {
public:
    Vector3 size{1.0f};
    Bounds ComputeBounds() const override;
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
    struct Pair {
        uint64_t a, b;  // collider serials, a < b
        Collider* ca;
        Collider* cb;
        bool operator<(const Pair& o) const { return a < o.a || (a == o.a && b < o.b); }
        bool SameAs(const Pair& o) const { return a == o.a && b == o.b; }
    };
    void Dispatch(const Pair& p, bool enter);

    World& world_;
    // Enabled colliders with their extent along the sweep axis, sorted by the lower end after each step.
    struct Entry {
        float lo, hi;
        Collider* c;
        bool fixed;  // the collider's isStatic, copied so the sweep need not visit the collider
    };
    std::vector<Entry> entries_;
    std::vector<uint32_t> nextDynamic_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Pair> pairs_, previous_, events_;
    std::vector<uint8_t> eventIsEnter_;
    uint64_t nextSerial_ = 1;
};

}  // namespace platform
