// Hierarchy and world-space queries of Transform.
#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform {

// Keeps the parent and child links and derives world poses by walking up them, with no world pose
// cached here. Points go up by scale, rotation and shift at each level, and come down by undoing
// these in reverse. SetParent changes both sides of a link together and carries the counts of
// moving colliders along. Moves are reported to the world's contacts, which the destructor tells
// to forget this transform.
Transform::Transform(GameObject& owner) : contacts_(&owner.world().contacts), owner_(owner) {}

Transform::~Transform() {
    contacts_->ForgetMoved(*this);
}

void Transform::QueueMoved() {
    contacts_->TransformMoved(*this);
}

void Transform::CountMovingBelow(int delta) {
    // A negative delta wraps as unsigned and the sum wraps back: 5 plus -2 gives 3.
    for (Transform* t = this; t; t = t->parent_) t->movingBelow_ += static_cast<uint32_t>(delta);
}

void Transform::SetPositionUnderParent(float x, float y, float z) {
    // Needs a parent; there is no null check here.
    SetLocalPosition(parent_->InverseTransformPoint(Vector3(x, y, z)));
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children_)
        if (c->gameObject().name == childName) return c;
    return nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // no cycles
    Vector3 wp{}, ws{};
    Quaternion wr{};
    // Read before the links change, since these values depend on the old parents.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    // The moving colliders of this subtree now count under the new parents instead of the old ones.
    const int moving = static_cast<int>(movingHere_ + movingBelow_);
    if (parent_) {
        if (moving) parent_->CountMovingBelow(-moving);
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (moving) parent_->CountMovingBelow(moving);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        // Must come after the new parent is set, because the world rotation is converted through
        // it.
        SetRotation(wr);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        // World scale 6 under a parent scale of 2 gives a local 3. On an axis where the parent's
        // scale is 0, the world value is kept to avoid dividing by zero.
        localScale_ =
            Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    Moved();  // under other parents, the world pose is another one (or the same one, rounded)
    owner_.world().OnReparented(owner_);
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk begins at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    const Vector3 inParent = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    // No position is added, so a vector is scaled and turned but not shifted.
    const Vector3 inParent = localRotation_ * (localScale_ * v);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    const Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to 0 cannot be undone and yields 0 instead of an infinite value.
    return Vector3(localScale_.x != 0 ? unrotated.x / localScale_.x : 0,
                   localScale_.y != 0 ? unrotated.y / localScale_.y : 0,
                   localScale_.z != 0 ? unrotated.z / localScale_.z : 0);
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Vector3 Transform::lossyScale() const {
    // Multiplied axis by axis without regard to rotation, so skew from a turned child under an
    // uneven scale is not expressed.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::Translate(const Vector3& v, Space space) {
    const Vector3 worldDelta = space == Space::Self ? TransformDirection(v) : v;
    SetPosition(position() + worldDelta);
}

void Transform::ApplyParents(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    // The arguments start as values in the direct parent's space and climb one level per pass. A
    // position of 1 under a parent at 10 with scale 2 and no rotation becomes 12.
    for (const Transform* p = parent_; p; p = p->parent_) {
        position = p->localPosition_ + p->localRotation_ * (p->localScale_ * position);
        rotation = p->localRotation_ * rotation;
        scale = p->localScale_ * scale;
    }
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = glm::mat4_cast(localRotation_);
    // Scaling the rotation's columns applies the scale before the rotation, the same order as
    // TransformPoint.
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = glm::vec4(localPosition_, 1.0f);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

}  // namespace platform
