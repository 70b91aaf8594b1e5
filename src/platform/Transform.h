// Position, rotation and scale of a scene object, and its place in the parent/child hierarchy.
// Local values are set through the transform, so that it can flag the change for the contacts: when
// moving colliders sit at or under it, a change queues it once until the next contact step, which takes
// the bounds of those colliders again (and of no others); a root with colliders on itself alone has them
// taken at once. World values are derived from the parent chain on demand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace platform {

class ContactSystem;
class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        // Axis by axis: a whole-vector copy of a value just changed in one axis makes the compiler store
        // it in parts and load it whole, which stalls.
        localPosition_.x = p.x;
        localPosition_.y = p.y;
        localPosition_.z = p.z;
        Moved();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& r) {
        localRotation_ = r;
        Moved();
    }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_.x = s.x;  // axis by axis, as the position
        localScale_.y = s.y;
        localScale_.z = s.z;
        Moved();
    }

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(i); }
    Transform* Find(const std::string& childName) const;

    // Reparents; with worldPositionStays the world pose is kept, otherwise the local values are.
    // nullptr makes the object a root of its scene.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* other) const;

    Vector3 position() const {
        if (parent_) return parent_->TransformPoint(localPosition_);
        return localPosition_;
    }
    void SetPosition(const Vector3& world) {
        if (parent_)
            SetPositionUnderParent(world.x, world.y, world.z);
        else
            SetLocalPosition(world);
    }
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetEulerAngles(const Vector3& d) { SetRotation(EulerDegrees(d)); }
    Vector3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(EulerDegrees(d)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    // Local space to world space: full transform, direction (rotation only), vector (rotation and scale).
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;

    // Moves by v, given in world space or in this object's own axes.
    void Translate(const Vector3& v, Space space = Space::Self);

    glm::mat4 localToWorldMatrix() const;
    // Position, rotation and scale in world space in one walk up the parents.
    void GetWorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
        position = localPosition_;
        rotation = localRotation_;
        scale = localScale_;
        if (parent_) ApplyParents(position, rotation, scale);
    }

private:
    friend class World;
    friend class ContactSystem;
    // The world pose may have changed: tell the contacts if moving colliders are at or under this.
    void Moved() {
        if ((movingHere_ | movingBelow_) != 0) QueueMoved();
    }
    void QueueMoved();
    // Axis by axis in registers: a caller's position just changed in one axis then stays out of memory,
    // where it would be stored in parts and read back whole (which stalls).
    void SetPositionUnderParent(float x, float y, float z);
    // Takes a pose given in the parent's space (as the local values are) up to world space.
    void ApplyParents(Vector3& position, Quaternion& rotation, Vector3& scale) const;
    // Adds to the count of moving colliders below this transform and below every parent.
    void CountMovingBelow(int delta);

    // What a move and the contacts read, together, first: with the owner's first fields, in its first
    // two cache lines.
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    // Maintained by the contacts: the number of moving (not static) colliders enabled on this object and
    // on the objects under it; the first of the moving colliders on this object (their ids in the
    // contacts, linked there); the contact step in which it was last listed as moved, and its place in
    // that list; the contact step that last took the bounds of this subtree.
    uint32_t movingHere_ = 0;
    uint32_t movingBelow_ = 0;
    static constexpr uint32_t kNoCollider = 0xFFFFFFFFu;
    uint32_t colliders_ = kNoCollider;
    ContactSystem* contacts_;  // of the owner's world: a move reports there without visiting the object
    uint64_t listedStep_ = 0;
    size_t movedSlot_ = 0;
    uint64_t refreshedStep_ = 0;
    GameObject& owner_;
    std::vector<Transform*> children_;
};

}  // namespace platform
