// The Box2D world behind the 2D components. Box2D is only called outside its own step (its contact
// listener just records), so every creation and destruction a component asks for happens at once.
// Per fixed step: bodies take up transforms moved by others, Box2D steps, moved bodies write their
// transforms, then the step's contacts are dispatched. Each body remembers the pose it and its
// transform last agreed on; a transform that differs from it was moved by someone else.
#include "platform/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Frame times in float add up to a step a hair short of it; that hair must not cost a step.
constexpr double kStepSlack = 1e-6;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// The smallest half extent or radius: below Box2D's slop a shape has no usable area.
constexpr float kMinExtent = b2_linearSlop;

// The rotation's twist about +z. For q = Rz(a) * r it is a + AngleZ(r).
float AngleZ(const Quaternion& q) {
    return 2.0f * std::atan2(q.z, q.w);
}
Quaternion RotationZ(float radians) {
    return glm::angleAxis(radians, Vector3(0.0f, 0.0f, 1.0f));
}
bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

b2BodyType ToB2(BodyType2D t) {
    switch (t) {
        case BodyType2D::Dynamic:
            return b2_dynamicBody;
        case BodyType2D::Kinematic:
            return b2_kinematicBody;
        case BodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

}  // namespace

// One Box2D body: of a Rigidbody2D, or the static body of a bare collider.
struct Body2D {
    b2Body* body = nullptr;
    Rigidbody2D* rb = nullptr;
    Transform* transform = nullptr;
    // The transform's world pose when body and transform last agreed, and the body's pose then.
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    b2Vec2 bodyPosition{0.0f, 0.0f};
    float angle = 0.0f;
    // The world rotation without its twist about z: written back as RotationZ(angle) * base, so the
    // tilt of a model survives and the angle never drifts from the body's.
    Quaternion base{1.0f, 0.0f, 0.0f, 0.0f};
    bool fresh = true;    // not stepped yet: a moved transform teleports even a kinematic body
    bool driven = false;  // kinematic, moving by velocity to its moved transform during this frame
    std::vector<Collider2D*> colliders;
};

struct Physics2D::Impl : b2ContactListener {
    struct Event {
        Ref<Collider2D> a, b;  // a was created first
        uint32_t generationA, generationB;
        bool begin, trigger;
        Vector2 point, normal;  // normal from a towards b
    };

    Impl(World& w, const Vector2& gravity) : world(w), b2(b2Vec2(gravity.x, gravity.y)) { b2.SetContactListener(this); }

    World& world;
    b2World b2;
    std::vector<std::unique_ptr<Body2D>> bodies;  // in creation order
    std::vector<Collider2D*> pending;             // enabled colliders waiting for their body
    std::vector<Event> events;
    double owed = 0.0;  // game seconds not yet stepped
    uint64_t steps = 0;
    uint64_t nextSerial = 1;
    bool stepping = false;  // contacts ending because a body or fixture is removed are not reported

    void BeginContact(b2Contact* contact) override { Record(*contact, true); }
    void EndContact(b2Contact* contact) override { Record(*contact, false); }

    void Record(b2Contact& contact, bool begin) {
        if (!stepping) return;
        b2Fixture* fa = contact.GetFixtureA();
        b2Fixture* fb = contact.GetFixtureB();
        auto* a = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
        Event e{a, b, a->generation_, b->generation_, begin, fa->IsSensor() || fb->IsSensor(), {}, {}};
        if (begin && !e.trigger) {
            const int count = contact.GetManifold()->pointCount;
            b2WorldManifold wm;
            contact.GetWorldManifold(&wm);
            b2Vec2 sum(0.0f, 0.0f);
            for (int i = 0; i < count; ++i) sum += wm.points[i];
            if (count > 0) e.point = Vector2(sum.x / static_cast<float>(count), sum.y / static_cast<float>(count));
            e.normal = Vector2(wm.normal.x, wm.normal.y);
        }
        if (b->serial_ < a->serial_) {
            std::swap(e.a, e.b);
            std::swap(e.generationA, e.generationB);
            e.normal = -e.normal;
        }
        events.push_back(std::move(e));
    }

    // Reads a transform's world pose for the plane; a pose that is not finite is logged and read as 0.
    bool ReadPose(const Transform& t, Vector3& pos, Quaternion& rot, Vector3& scale, float& angle) {
        t.GetWorldPose(pos, rot, scale);
        angle = AngleZ(rot);
        if (Finite(Vector2(pos.x, pos.y)) && Finite(angle)) return true;
        world.log.Error("Physics2D: '" + t.gameObject().name + "' has no finite position or rotation; using 0");
        return false;
    }

    Body2D* MakeBody(Transform& t, Rigidbody2D* rb) {
        auto owned = std::make_unique<Body2D>();
        Body2D& b = *owned;
        b.rb = rb;
        b.transform = &t;
        Vector3 scale;
        b2BodyDef def;
        if (ReadPose(t, b.position, b.rotation, scale, b.angle)) {
            def.position.Set(b.position.x, b.position.y);
            def.angle = b.angle;
        } else {
            b.angle = 0.0f;
        }
        b.base = RotationZ(-AngleZ(b.rotation)) * b.rotation;
        b.bodyPosition = def.position;
        if (rb) {
            def.type = ToB2(rb->type_);
            def.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
            def.angularVelocity = rb->angularVelocity_ * kDegToRad;
            def.gravityScale = rb->gravityScale_;
            def.fixedRotation = rb->freezeRotation_;
        }
        b.body = b2.CreateBody(&def);
        bodies.push_back(std::move(owned));
        if (rb) {
            rb->body_ = &b;
            ApplyMass(*rb);
        }
        return &b;
    }

    void DestroyBody(Body2D* b) {
        b2.DestroyBody(b->body);
        bodies.erase(std::find_if(bodies.begin(), bodies.end(), [&](auto& p) { return p.get() == b; }));
    }

    // The set mass, or the colliders' mass; a dynamic body whose colliders have none weighs 1 (Box2D
    // would let it float).
    static void ApplyMass(Rigidbody2D& rb) {
        b2Body* body = rb.body_->body;
        if (body->GetType() != b2_dynamicBody) return;
        body->ResetMassData();
        b2MassData md;
        body->GetMassData(&md);
        const float mass = rb.mass_ > 0.0f ? rb.mass_ : (md.mass > 0.0f ? md.mass : 1.0f);
        if (mass == md.mass) return;
        // Inertia scales with the mass, so the shapes keep their balance.
        md.I = md.mass > 0.0f ? md.I * mass / md.mass : 0.0f;
        md.mass = mass;
        body->SetMassData(&md);
    }

    // The nearest Rigidbody2D up the hierarchy that has a body.
    static Body2D* BodyAbove(Collider2D& c) {
        for (Transform* t = &c.transform(); t; t = t->parent())
            if (Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>(); rb && rb->body_) return rb->body_;
        return nullptr;
    }

    // Puts a waiting collider into the world: on the nearest body above it, or on its own static body.
    void Attach(Collider2D& c) {
        Body2D* target = BodyAbove(c);
        if (!target) target = c.own_ = MakeBody(c.transform(), nullptr);
        MakeFixture(c, *target);
    }

    void MakeFixture(Collider2D& c, Body2D& target) {
        const std::string& name = c.gameObject().name;
        Vector3 pos, scale;
        Quaternion rot;
        float angle = 0.0f;
        b2Transform rel;
        rel.SetIdentity();
        if (target.transform != &c.transform() && ReadPose(c.transform(), pos, rot, scale, angle))
            rel = b2MulT(target.body->GetTransform(), b2Transform(b2Vec2(pos.x, pos.y), b2Rot(angle)));
        else
            c.transform().GetWorldPose(pos, rot, scale);
        Vector2 offset(c.offset.x * scale.x, c.offset.y * scale.y);
        if (!Finite(offset)) {
            world.log.Error("Collider2D on '" + name + "' has no finite offset; using 0");
            offset = Vector2(0.0f);
        }
        const b2Vec2 center = b2Mul(rel, b2Vec2(offset.x, offset.y));
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef def;
        if (c.shape_ == Collider2D::Shape::Box) {
            const Vector2 size = static_cast<BoxCollider2D&>(c).size;
            float hx = 0.5f * std::fabs(size.x * scale.x);
            float hy = 0.5f * std::fabs(size.y * scale.y);
            if (!(hx >= kMinExtent && hy >= kMinExtent && Finite(hx) && Finite(hy))) {
                world.log.Error("BoxCollider2D on '" + name + "' has no usable size; made " +
                                std::to_string(2 * kMinExtent) + " wide where it was less");
                hx = Finite(hx) ? std::max(hx, kMinExtent) : kMinExtent;
                hy = Finite(hy) ? std::max(hy, kMinExtent) : kMinExtent;
            }
            box.SetAsBox(hx, hy, center, rel.q.GetAngle());
            def.shape = &box;
        } else {
            float r = static_cast<CircleCollider2D&>(c).radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
            if (!(r >= kMinExtent && Finite(r))) {
                world.log.Error("CircleCollider2D on '" + name + "' has no usable radius; made " +
                                std::to_string(kMinExtent));
                r = kMinExtent;
            }
            circle.m_radius = r;
            circle.m_p = center;
            def.shape = &circle;
        }
        // Box2D asserts on negative density; NaN reads as nothing.
        def.density = c.density > 0.0f ? c.density : 0.0f;
        def.friction = c.friction > 0.0f ? c.friction : 0.0f;
        def.restitution = c.restitution > 0.0f ? c.restitution : 0.0f;
        def.isSensor = c.isTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixture_ = target.body->CreateFixture(&def);
        c.attachedTo_ = &target;
        ++c.generation_;
        target.colliders.push_back(&c);
        if (target.rb) ApplyMass(*target.rb);
    }

    void Detach(Collider2D& c) {
        pending.erase(std::remove(pending.begin(), pending.end(), &c), pending.end());
        if (Body2D* b = c.attachedTo_) {
            b->body->DestroyFixture(c.fixture_);
            b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), &c), b->colliders.end());
            c.fixture_ = nullptr;
            c.attachedTo_ = nullptr;
            if (b->rb) ApplyMass(*b->rb);
        }
        if (c.own_) {
            DestroyBody(c.own_);
            c.own_ = nullptr;
        }
    }

    void ResolvePending() {
        if (pending.empty()) return;
        for (Collider2D* c : pending) Attach(*c);
        pending.clear();
    }

    // Moves the body to where its transform now is, keeping its velocity.
    void Teleport(Body2D& b, const Vector3& pos, const Quaternion& rot) {
        const float angle = AngleZ(rot);
        b.position = pos;
        b.rotation = rot;
        if (!Finite(Vector2(pos.x, pos.y)) || !Finite(angle)) {
            world.log.Error("Physics2D: '" + b.transform->gameObject().name +
                            "' was moved to no finite position or rotation; its body stays");
            return;
        }
        b.bodyPosition.Set(pos.x, pos.y);
        b.angle = angle;
        b.base = RotationZ(-angle) * rot;
        b.body->SetTransform(b.bodyPosition, angle);
        b.body->SetAwake(true);
    }

    // Writes a moved body's pose into its transform (z and the tilt of the model stay).
    void WriteBack(Body2D& b) {
        const b2Vec2 p = b.body->GetPosition();
        const float angle = b.body->GetAngle();
        if (p == b.bodyPosition && angle == b.angle) return;
        Transform& t = *b.transform;
        Vector3 scale;
        t.GetWorldPose(b.position, b.rotation, scale);
        t.SetPosition(Vector3(p.x, p.y, b.position.z));
        if (angle != b.angle) t.SetRotation(glm::normalize(RotationZ(angle) * b.base));
        t.GetWorldPose(b.position, b.rotation, scale);
        b.bodyPosition = p;
        b.angle = angle;
    }

    bool Moved(const Body2D& b, Vector3& pos, Quaternion& rot) const {
        Vector3 scale;
        b.transform->GetWorldPose(pos, rot, scale);
        return pos != b.position || rot != b.rotation;
    }

    // Kinematic bodies whose transforms were moved get the velocity that takes them there in `seconds`.
    void Drive(float seconds) {
        for (auto& owned : bodies) {
            Body2D& b = *owned;
            Vector3 pos;
            Quaternion rot;
            if (b.fresh || b.body->GetType() != b2_kinematicBody || !Moved(b, pos, rot)) continue;
            const Vector2 to(pos.x, pos.y);
            const float angle = AngleZ(rot);
            if (!Finite(to) || !Finite(angle)) continue;  // logged by the teleport that follows
            const b2Vec2 from = b.body->GetPosition();
            b.body->SetLinearVelocity(b2Vec2((to.x - from.x) / seconds, (to.y - from.y) / seconds));
            b.body->SetAngularVelocity(std::remainder(angle - b.body->GetAngle(), kTwoPi) / seconds);
            b.driven = true;
        }
    }

    void EndDrive() {
        for (auto& owned : bodies) {
            Body2D& b = *owned;
            if (!b.driven) continue;
            b.driven = false;
            b.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            b.body->SetAngularVelocity(0.0f);
            Vector3 scale;
            b.transform->GetWorldPose(b.position, b.rotation, scale);
            b.bodyPosition = b.body->GetPosition();
            b.angle = b.body->GetAngle();
            b.base = RotationZ(-AngleZ(b.rotation)) * b.rotation;
        }
    }

    void FixedStep(float h) {
        ResolvePending();
        for (auto& owned : bodies) {
            Body2D& b = *owned;
            Vector3 pos;
            Quaternion rot;
            if (!b.driven && Moved(b, pos, rot)) Teleport(b, pos, rot);
        }
        stepping = true;
        b2.Step(h, kVelocityIterations, kPositionIterations);
        stepping = false;
        ++steps;
        for (auto& owned : bodies) {
            Body2D& b = *owned;
            b.fresh = false;
            if (!b.driven && b.body->GetType() != b2_staticBody) WriteBack(b);
        }
        Dispatch();
    }

    static bool Live(const Ref<Collider2D>& ref, uint32_t generation) {
        const Collider2D* c = ref.Get();
        return c && c->registered_ && c->generation_ == generation && c->attachedTo_ && !c->destroyed() &&
               !c->gameObject().destroyPending();
    }

    void Dispatch() {
        if (events.empty()) return;
        std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
            const uint64_t xa = x.a.GetUnchecked()->serial_, ya = y.a.GetUnchecked()->serial_;
            return xa < ya || (xa == ya && x.b.GetUnchecked()->serial_ < y.b.GetUnchecked()->serial_);
        });
        // Callbacks cannot add events: the listener only records inside a step.
        for (const Event& e : events) DispatchOne(e);
        events.clear();
    }

    void DispatchOne(const Event& e) {
        for (int side = 0; side < 2; ++side) {
            auto live = [&] { return Live(e.a, e.generationA) && Live(e.b, e.generationB); };
            if (!live()) return;
            Collider2D& self = side == 0 ? *e.a : *e.b;
            Collider2D& other = side == 0 ? *e.b : *e.a;
            const Collision2D collision{&other, &self, other.attachedRigidbody(), e.point,
                                        side == 0 ? -e.normal : e.normal};
            auto& comps = self.gameObject().components();
            for (size_t i = 0; i < comps.size(); ++i) {
                Component* c = comps[i].get();
                if (c->destroyed() || !c->enabled()) continue;
                if (e.trigger) {
                    if (e.begin)
                        c->OnTriggerEnter2D(other);
                    else
                        c->OnTriggerExit2D(other);
                } else if (e.begin) {
                    c->OnCollisionEnter2D(collision);
                } else {
                    c->OnCollisionExit2D(collision);
                }
                if (!live()) return;
            }
        }
    }
};

// ---- Physics2D ---------------------------------------------------------------------------------

Physics2D::Physics2D(World& world) : world_(world) {}
Physics2D::~Physics2D() = default;

Physics2D::Impl& Physics2D::impl() {
    if (!impl_) impl_ = std::make_unique<Impl>(world_, gravity_);
    return *impl_;
}

void Physics2D::SetGravity(const Vector2& g) {
    if (!Finite(g)) {
        world_.log.Error("Physics2D: gravity must be finite; kept as it was");
        return;
    }
    gravity_ = g;
    if (impl_) impl_->b2.SetGravity(b2Vec2(g.x, g.y));
}

size_t Physics2D::bodyCount() const {
    return impl_ ? impl_->bodies.size() : 0;
}
uint64_t Physics2D::stepCount() const {
    return impl_ ? impl_->steps : 0;
}

void Physics2D::Advance(float dt) {
    Impl& m = *impl_;
    m.ResolvePending();
    if (m.bodies.empty()) {
        m.owed = 0.0;  // a scene that brings bodies back starts on a whole step
        return;
    }
    const float h = fixedTimeStep > 0.0f ? fixedTimeStep : 1.0f / 60.0f;
    if (dt > 0.0f) m.owed += dt;
    int n = 0;
    while (m.owed + kStepSlack >= h && n < maxStepsPerFrame) {
        m.owed -= h;
        ++n;
    }
    if (m.owed >= h) m.owed = std::fmod(m.owed, static_cast<double>(h));
    if (n == 0) return;
    m.Drive(static_cast<float>(n) * h);
    for (int i = 0; i < n; ++i) m.FixedStep(h);
    m.EndDrive();
}

void Physics2D::AddBody(Rigidbody2D& rb) {
    if (rb.body_) return;
    Impl& m = impl();
    m.MakeBody(rb.transform(), &rb);
    // Colliders below that are on a body further up or on their own static body belong to this one now
    // (waiting ones find it when they join).
    std::vector<Collider2D*> below;
    rb.gameObject().GetComponentsInChildren(below);
    for (Collider2D* c : below)
        if (c->attachedTo_ && c->attachedTo_ != rb.body_ && Impl::BodyAbove(*c) == rb.body_) {
            m.Detach(*c);
            m.MakeFixture(*c, *rb.body_);
        }
}

void Physics2D::RemoveBody(Rigidbody2D& rb) {
    Body2D* b = rb.body_;
    if (!b || !impl_) return;
    const b2Vec2 v = b->body->GetLinearVelocity();
    rb.velocity_ = Vector2(v.x, v.y);
    rb.angularVelocity_ = b->body->GetAngularVelocity() * kRadToDeg;
    // Its colliders wait for another body (they go too if they are being disabled with it).
    for (Collider2D* c : b->colliders) {
        c->fixture_ = nullptr;
        c->attachedTo_ = nullptr;
        impl_->pending.push_back(c);
    }
    rb.body_ = nullptr;
    impl_->DestroyBody(b);
}

void Physics2D::AddCollider(Collider2D& c) {
    Impl& m = impl();
    if (c.serial_ == 0) c.serial_ = m.nextSerial++;
    m.pending.push_back(&c);
}

void Physics2D::RemoveCollider(Collider2D& c) {
    if (impl_) impl_->Detach(c);
}

// ---- Components --------------------------------------------------------------------------------

GameObject& Collision2D::gameObject() const {
    return collider->gameObject();
}
const std::string& Collision2D::tag() const {
    return collider->gameObject().tag;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return attachedTo_ ? attachedTo_->rb : nullptr;
}

void Collider2D::OnEnable() {
    registered_ = true;
    world().physics2D.AddCollider(*this);
}

void Collider2D::OnDisable() {
    registered_ = false;
    world().physics2D.RemoveCollider(*this);
}

void Rigidbody2D::OnEnable() {
    world().physics2D.AddBody(*this);
}
void Rigidbody2D::OnDisable() {
    world().physics2D.RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
    type_ = type;
    if (!body_) return;
    body_->body->SetType(ToB2(type));
    Physics2D::Impl::ApplyMass(*this);
}

float Rigidbody2D::mass() const {
    return body_ ? body_->body->GetMass() : mass_;
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = mass > 0.0f && Finite(mass) ? mass : 0.0f;
    if (body_) Physics2D::Impl::ApplyMass(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!Finite(scale)) return;
    gravityScale_ = scale;
    if (!body_) return;
    body_->body->SetGravityScale(scale);
    body_->body->SetAwake(true);  // a sleeping body would not notice gravity coming back
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->body->SetFixedRotation(freeze);
    Physics2D::Impl::ApplyMass(*this);
}

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->body->GetLinearVelocity();
    return Vector2(v.x, v.y);
}

void Rigidbody2D::SetVelocity(const Vector2& v) {
    if (!Finite(v)) return;
    velocity_ = v;
    if (body_) body_->body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->body->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Finite(degreesPerSecond)) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vector2 Rigidbody2D::position() const {
    if (!body_) {
        const Vector3 p = transform().position();
        return Vector2(p.x, p.y);
    }
    const b2Vec2 p = body_->body->GetPosition();
    return Vector2(p.x, p.y);
}

void Rigidbody2D::SetPosition(const Vector2& p) {
    if (!Finite(p)) return;
    const Vector3 now = transform().position();
    transform().SetPosition(Vector3(p.x, p.y, now.z));
    if (!body_) return;
    Vector3 pos, scale;
    Quaternion rot;
    transform().GetWorldPose(pos, rot, scale);
    world().physics2D.impl().Teleport(*body_, pos, rot);
}

float Rigidbody2D::rotation() const {
    return (body_ ? body_->body->GetAngle() : AngleZ(transform().rotation())) * kRadToDeg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!Finite(degrees)) return;
    const Quaternion now = transform().rotation();
    transform().SetRotation(glm::normalize(RotationZ(degrees * kDegToRad - AngleZ(now)) * now));
    if (!body_) return;
    Vector3 pos, scale;
    Quaternion rot;
    transform().GetWorldPose(pos, rot, scale);
    world().physics2D.impl().Teleport(*body_, pos, rot);
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->body->IsAwake();
}

}  // namespace platform
