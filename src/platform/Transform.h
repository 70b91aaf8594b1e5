// Position, rotation and scale of a scene object, and its place in the parent/child hierarchy.
// Local values are plain fields; world values are derived from the parent chain on demand.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

namespace platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vector3 localPosition{0.0f};
    Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale{1.0f};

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

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetEulerAngles(const Vector3& d) { SetRotation(EulerDegrees(d)); }
    Vector3 localEulerAngles() const { return ToEulerDegrees(localRotation); }
    void SetLocalEulerAngles(const Vector3& d) { localRotation = EulerDegrees(d); }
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
    void GetWorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const;

private:
    friend class World;
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace platform
