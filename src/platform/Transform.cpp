// Hierarchy and world-space queries of Transform.
#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform {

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
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        localScale = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                             ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    owner_.world().OnReparented(owner_);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    const Vector3 inParent = localPosition + localRotation * (localScale * p);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    const Vector3 inParent = localRotation * (localScale * v);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    const Vector3 unrotated = glm::inverse(localRotation) * (inParent - localPosition);
    return Vector3(localScale.x != 0 ? unrotated.x / localScale.x : 0, localScale.y != 0 ? unrotated.y / localScale.y : 0,
                   localScale.z != 0 ? unrotated.z / localScale.z : 0);
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(const Vector3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::SetRotation(const Quaternion& world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

void Transform::Translate(const Vector3& v, Space space) {
    const Vector3 worldDelta = space == Space::Self ? TransformDirection(v) : v;
    SetPosition(position() + worldDelta);
}

void Transform::GetWorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    position = localPosition;
    rotation = localRotation;
    scale = localScale;
    for (const Transform* p = parent_; p; p = p->parent_) {
        position = p->localPosition + p->localRotation * (p->localScale * position);
        rotation = p->localRotation * rotation;
        scale = p->localScale * scale;
    }
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = glm::mat4_cast(localRotation);
    m[0] *= localScale.x;
    m[1] *= localScale.y;
    m[2] *= localScale.z;
    m[3] = glm::vec4(localPosition, 1.0f);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

}  // namespace platform
