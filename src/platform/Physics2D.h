// 2D rigid bodies on Box2D in the world's x/y plane (z is left alone): Rigidbody2D, box and circle
// colliders, collision and trigger callbacks. Each World owns one Physics2D; its Box2D world is made
// when the first body appears, so a scene without bodies pays nothing. The world steps at a fixed
// step over game time (frame step 6), so the same inputs give the same motion at any frame rate.
// Bodies follow transforms that something else moved (a kinematic body by velocity, so that what it
// pushes is pushed right; the others by a teleport), and dynamic bodies drive their transforms.
// Contacts are collected during a step and dispatched after it, ordered by the colliders' creation;
// a callback may destroy, disable or create anything: nothing calls back from a collider that is
// gone, disabled or waiting to be destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class b2Fixture;

namespace platform {

class Collider2D;
class Rigidbody2D;
class World;
struct Body2D;

enum class BodyType2D { Dynamic, Kinematic, Static };

// What a collision callback is told. Valid for the length of the callback.
struct Collision2D {
    Collider2D* collider = nullptr;      // the other collider
    Collider2D* thisCollider = nullptr;  // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;    // the other collider's body; null for a bare collider
    Vector2 point{0.0f};                 // world point of contact (the mean of the manifold's points); 0 on exit
    Vector2 normal{0.0f};                // unit, from the other collider towards this one; 0 on exit
    GameObject& gameObject() const;      // the other object
    const std::string& tag() const;      // the other object's tag
};

// A body of the 2D world on this object. Its colliders are the enabled Collider2D on this object and
// on children without a Rigidbody2D of their own. Values can be set at any time: a disabled component
// keeps them for the body it makes when enabled. Angles are degrees about +z.
class Rigidbody2D : public Component {
public:
    BodyType2D bodyType() const { return type_; }
    void SetBodyType(BodyType2D type);
    // The mass; 0 (the default) derives it from the density and area of the colliders in the world.
    float mass() const;
    void SetMass(float mass);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);  // 0 switches gravity off
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    Vector2 velocity() const;
    void SetVelocity(const Vector2& v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // The body's pose as of the last step. Setting it teleports body and transform at once.
    Vector2 position() const;
    void SetPosition(const Vector2& p);
    float rotation() const;
    void SetRotation(float degrees);
    // False once the body has come to rest and Box2D put it to sleep (any touch or change wakes it).
    bool IsAwake() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    Body2D* body_ = nullptr;  // owned by the Physics2D; exists while enabled
    BodyType2D type_ = BodyType2D::Dynamic;
    float mass_ = 0.0f;
    float gravityScale_ = 1.0f;
    bool freezeRotation_ = false;
    Vector2 velocity_{0.0f};  // kept while there is no body
    float angularVelocity_ = 0.0f;
};

// A shape of the 2D world. Without a Rigidbody2D on it or above it, it makes its own static body.
// It joins the world at the first physics step after it is enabled, so fields set in the same frame
// count; they are read then, with the object's scale then (disable and enable it to change them).
class Collider2D : public Component {
public:
    Vector2 offset{0.0f};    // centre in the object's own axes, before scale
    bool isTrigger = false;  // a sensor: trigger callbacks, no collision response
    float density = 1.0f;
    float friction = 0.4f;
    float restitution = 0.0f;

    // The body component it is part of; null for a bare collider or while it is not in the world.
    Rigidbody2D* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    enum class Shape { Box, Circle };
    explicit Collider2D(Shape shape) : shape_(shape) {}

private:
    friend class Physics2D;
    const Shape shape_;
    b2Fixture* fixture_ = nullptr;
    Body2D* attachedTo_ = nullptr;
    Body2D* own_ = nullptr;    // the static body of a bare collider
    bool registered_ = false;  // between OnEnable and OnDisable
    uint32_t generation_ = 0;  // counts fixtures made, so events of an earlier one are not mistaken for it
    uint64_t serial_ = 0;      // creation order, for the order of events
};

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() : Collider2D(Shape::Box) {}
    Vector2 size{1.0f};
};

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() : Collider2D(Shape::Circle) {}
    float radius = 0.5f;  // scaled by the larger of the object's x and y scale
};

class Physics2D {
public:
    explicit Physics2D(World& world);
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;
    ~Physics2D();

    // Game seconds of one step, and the most steps one frame may take (time beyond them is dropped,
    // so a long stall slows the game down instead of freezing it).
    float fixedTimeStep = 1.0f / 60.0f;
    int maxStepsPerFrame = 8;

    Vector2 gravity() const { return gravity_; }
    void SetGravity(const Vector2& g);

    // Advances by dt game seconds: as many fixed steps as the time owed allows, each followed by its
    // contact callbacks. Free when no body was ever made.
    void Step(float dt) {
        if (impl_) Advance(dt);
    }
    bool active() const { return impl_ != nullptr; }  // a Box2D world exists
    size_t bodyCount() const;
    uint64_t stepCount() const;  // fixed steps taken so far

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    struct Impl;
    Impl& impl();
    void Advance(float dt);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);

    World& world_;
    Vector2 gravity_{0.0f, -9.81f};
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
