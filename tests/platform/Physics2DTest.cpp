// 2D bodies: resting, sliding off and toppling, callbacks with tags, safety of callbacks that destroy,
// determinism, kinematic pushing, frame-rate independence, and bodies following moved transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Drops, pushes and teleports 2D bodies in a small world and checks where they end up and who
// hears of it. The fixture's Ground and Box put a Probe on what they make, and the probes write
// into one shared log, listener first: + for a collision entered, with the other's tag, - for one
// left, < and > for entering and leaving a sensor. The log thus shows the order across objects as
// well as the number of calls. Colliders and bodies join the physics world in the next Step, so a
// test may still set them up after AddComponent. Tests that compare runs or cases build worlds of
// their own.
struct Probe : Component {
    std::vector<std::string>* log;
    Collision2D last;
    explicit Probe(std::vector<std::string>* l) : log(l) {}
    void OnCollisionEnter2D(const Collision2D& c) override {
        log->push_back(gameObject().name + "+" + c.gameObject().name + ":" + c.tag());
        // Kept as a copy for the test to read after the callback; the colliders and body it points
        // to must still exist by then.
        last = c;
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        log->push_back(gameObject().name + "-" + c.gameObject().name);
    }
    void OnTriggerEnter2D(Collider2D& o) override { log->push_back(gameObject().name + "<" + o.gameObject().name); }
    void OnTriggerExit2D(Collider2D& o) override { log->push_back(gameObject().name + ">" + o.gameObject().name); }
};

struct Physics2DTest : ::testing::Test {
    TestWorld tw;
    // Refers into tw, so tw has to stay declared above it: members are initialised in the order of
    // declaration.
    World& w = tw.world;
    std::vector<std::string> log;

    // A bare collider: its own static body.
    GameObject* Ground(Vector2 center, Vector2 size, const std::string& tag = "Untagged", const char* name = "floor") {
        GameObject* go = w.CreateObject(name);
        go->tag = tag;
        go->transform().SetLocalPosition(Vector3(center, 0.0f));
        go->AddComponent<BoxCollider2D>()->size = size;
        go->AddComponent<Probe>(&log);
        return go;
    }
    // The collider keeps its default size, a unit square, so a box at rest has its centre half a
    // unit above what it lies on.
    GameObject* Box(const std::string& name, Vector2 pos, BodyType2D type = BodyType2D::Dynamic) {
        GameObject* go = w.CreateObject(name);
        go->transform().SetLocalPosition(Vector3(pos, 0.0f));
        go->AddComponent<BoxCollider2D>();
        go->AddComponent<Rigidbody2D>()->SetBodyType(type);
        go->AddComponent<Probe>(&log);
        return go;
    }
    static Vector3 At(GameObject* go) { return go->transform().position(); }
    // The transform's turn about z, in degrees.
    static float Degrees(GameObject* go) {
        const Quaternion q = go->transform().rotation();
        // A turn by a about z alone has z = sin(a/2) and w = cos(a/2), so atan2 gives half the
        // angle. For 90 degrees both are 0.707, atan2 gives 45 and doubling it gives 90. The
        // result can reach 360 either way, since atan2 covers 180.
        return 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
    }
};

TEST_F(Physics2DTest, BoxDroppedOnAFloorComesToRestOnItAndKeepsItsZ) {
    w.CreateObject("scenery");
    // An object without a collider or body passes through a frame and physics still isn't set up;
    // it starts with the first body.
    tw.Step();
    EXPECT_FALSE(w.physics2D.active()) << "no Box2D world without bodies";
    Ground({0, 0}, {10, 1});
    GameObject* box = Box("box", {0, 3});
    {
        // Changes z alone and leaves x and y as they were. Physics works in x and y, so after
        // three seconds of writing poses back the 7 must still be there.
        platform::Vector3 p = box->transform().localPosition();
        p.z = 7.0f;
        box->transform().SetLocalPosition(p);
    }
    tw.StepSeconds(3.0);
    auto* rb = box->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(At(box).y, 1.0f, 0.03f) << "half a unit over the floor's top at 0.5";
    EXPECT_NEAR(rb->position().y, At(box).y, 1e-5f);
    EXPECT_FLOAT_EQ(At(box).z, 7.0f);
    EXPECT_NEAR(Degrees(box), 0.0f, 0.01f);
    // A sleeping body is Box2D's own sign of rest, stronger than a height that happens to be right
    // at the moment of the check.
    EXPECT_FALSE(rb->IsAwake()) << "it came to rest";
}

// A unit box dropped over a small platform (x from -1 to 1, top at 0.25) at various offsets.
TEST_F(Physics2DTest, BoxOverAnEdgeStaysSlidesOffOrTopples) {
    struct Case {
        // The box is one unit wide, so at 1.25 it spans 0.75 to 1.75 and still overlaps the
        // platform's edge at 1 by a quarter, while at 5 it starts at 4.5 and touches nothing.
        float x;
        bool freezeRotation;
        bool staysOn;
        bool topples;
    } cases[] = {
        {0.0f, false, true, false},   // centred
        {0.7f, false, true, false},   // centre of mass over the platform
        {1.25f, false, false, true},  // centre of mass past the edge: tips over and falls
        {1.25f, true, true, false},   // the same with its rotation frozen: rests on its corner
        {5.0f, false, false, false},  // far off: falls past without touching
    };
    for (const Case& c : cases) {
        // A world for each case, so that a box still falling or resting from one case can't touch
        // the next.
        TestWorld t;
        GameObject* platform = t.world.CreateObject("platform");
        platform->AddComponent<BoxCollider2D>()->size = {2.0f, 0.5f};
        GameObject* box = t.world.CreateObject("box");
        box->transform().SetLocalPosition({c.x, 1.5f, 0.0f});
        box->AddComponent<BoxCollider2D>();
        auto* rb = box->AddComponent<Rigidbody2D>();
        rb->SetFreezeRotation(c.freezeRotation);
        float most = 0.0f;
        for (int i = 0; i < 180; ++i) {
            t.Step();
            // The largest turn is kept, not the last: a tumbling box goes on turning as it falls
            // and could be near upright when the loop ends.
            most = std::max(most, std::fabs(Degrees(box)));
        }
        const float y = box->transform().position().y;
        SCOPED_TRACE("x " + std::to_string(c.x) + (c.freezeRotation ? " frozen" : ""));
        // Resting height is the platform's top at 0.25 plus half the box, 0.75. Comparing the
        // outcome with staysOn checks both kinds of case, so a box that should fall but stays
        // fails here too.
        EXPECT_EQ(std::fabs(y - 0.75f) < 0.03f, c.staysOn) << "y " << y;
        if (!c.staysOn) {
            EXPECT_LT(y, -5.0f);
        }
        EXPECT_EQ(most > 45.0f, c.topples) << "most rotation " << most;
        if (!c.topples) {
            EXPECT_LT(most, 0.5f);
        }
    }
}

// Three seconds of lying on the floor give one enter for each side, not one a step. The floor
// hears first because its collider was made first, and each listener is given the other object's
// tag.
TEST_F(Physics2DTest, CollisionEnterReachesBothSidesOnceWithTheOtherTagAndContact) {
    Ground({0, 0}, {10, 1}, "Respawn");
    GameObject* box = Box("box", {0, 3});
    box->tag = "Pizza";
    tw.StepSeconds(3.0);
    EXPECT_EQ(log, (std::vector<std::string>{"floor+box:Pizza", "box+floor:Respawn"}));
    const Collision2D& c = box->GetComponent<Probe>()->last;
    // A collision is told from the listener's side: thisCollider is the box's own, while rigidbody
    // belongs to the other object and is null when that has none.
    EXPECT_EQ(c.thisCollider, box->GetComponent<Collider2D>());
    EXPECT_EQ(c.rigidbody, nullptr) << "the floor is a bare collider";
    EXPECT_NEAR(c.point.y, 0.5f, 0.03f);
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-4f) << "from the floor towards the box";
    EXPECT_NEAR(box->GetComponent<Probe>()->last.point.x, 0.0f, 0.01f);
    {
        platform::Vector3 p = box->transform().localPosition();
        // The floor spans -5 to 5, so at 20 the box is well clear of it.
        p.x = 20.0f;
        box->transform().SetLocalPosition(p);
    }  // teleported away: the contact ends
    tw.Step(2);
    // Exits keep the order of the enters, floor before box, so the box's entry is the last one.
    EXPECT_EQ(log.back(), "box-floor");
}

// Each pair in the order its first collider was made, and the first collider of a pair hears first.
TEST_F(Physics2DTest, ContactsOfOneStepArriveInTheCreationOrderOfTheColliders) {
    GameObject* floor = nullptr;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 4; ++i) {
        // The floor's collider is made third, after b0 and b1 and before b2 and b3, so it is the
        // second of its pair with the first two boxes and the first of its pair with the others.
        if (i == 2) floor = Ground({0, 0}, {10, 1});
        // The boxes stand at x = -3, -1, 1 and 3, all over the floor and at one height, so that
        // they land in the same step and the order can't come from the time of impact.
        boxes.push_back(Box("b" + std::to_string(i), {2.0f * i - 3.0f, 2.0f}));
    }
    tw.Step();
    // Box2D reuses the ids it orders by: these two come back with each other's.
    for (GameObject* go : {boxes[0], floor}) go->GetComponent<Collider2D>()->SetEnabled(false);
    tw.Step();
    for (GameObject* go : {boxes[0], floor}) go->GetComponent<Collider2D>()->SetEnabled(true);
    tw.StepSeconds(2.0);
    // The pairs follow b0, b1, floor with b2, floor with b3. Switching the colliders off and on
    // must not make b0 or the floor count as newer.
    EXPECT_EQ(log, (std::vector<std::string>{"b0+floor:Untagged", "floor+b0:Untagged", "b1+floor:Untagged",
                                             "floor+b1:Untagged", "floor+b2:Untagged", "b2+floor:Untagged",
                                             "floor+b3:Untagged", "b3+floor:Untagged"}));
}

// A trigger sends the sensor callbacks in place of the collision ones, to both sides and with the
// older collider first. No + or - appears in the log.
TEST_F(Physics2DTest, SensorReportsEnterAndExitWithoutStoppingTheBody) {
    GameObject* zone = Ground({0, 0}, {4, 1}, "Untagged", "zone");
    zone->GetComponent<Collider2D>()->isTrigger = true;
    GameObject* box = Box("box", {0, 3});
    tw.StepSeconds(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"zone<box", "box<zone", "zone>box", "box>zone"}));
    // Free fall from 3 for two seconds ends near 3 - 4.9 * 4 = -16.6; a box held up by the zone
    // would stay at about 1.
    EXPECT_LT(At(box).y, -5.0f);
}

// Changes the world while a step's contacts are being reported: it destroys the other side of its
// own contact and an object whose contact is still to be reported, and makes a new body. The
// reports that follow must cope with all three.
struct Wrecker : Component {
    GameObject* victim = nullptr;
    int hits = 0;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++hits;
        world().Destroy(&c.gameObject());
        world().Destroy(victim);
        GameObject* spawned = world().CreateObject("spawned");
        // High above the floor and away from the boxes, so the ball's height depends on its own
        // fall alone.
        spawned->transform().SetLocalPosition({0.0f, 10.0f, 0.0f});
        spawned->AddComponent<CircleCollider2D>();
        spawned->AddComponent<Rigidbody2D>();
    }
};

TEST_F(Physics2DTest, CallbacksMayDestroyAndCreateAndTheDestroyedNeverCallBack) {
    Ground({0, 0}, {10, 1});
    GameObject* a = Box("a", {-2, 2});
    GameObject* b = Box("b", {2, 2});  // lands in the same step as a, after it in the order
    auto* wrecker = a->AddComponent<Wrecker>();
    wrecker->victim = b;
    tw.StepSeconds(1.0);
    // One hit: the ball it makes never meets it, and the floor it landed on is gone, so there is
    // nothing left to land on.
    EXPECT_EQ(wrecker->hits, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"floor+a:Untagged", "a+floor:Untagged"}))
        << "b and the floor were waiting to be destroyed when their turn came";
    EXPECT_EQ(w.physics2D.bodyCount(), 2u) << "a and the spawned ball";
    GameObject* spawned = w.FindObject("spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_LT(At(spawned).y, 9.0f) << "a body made in a callback is simulated";
    // Resting on the floor, a would stay at 1; below 0 it must have dropped through the place
    // where the floor was.
    EXPECT_LT(At(a).y, 0.0f) << "the floor went";
}

// Components woken in any order, in a template or one by one, and a collider on a child, make one body.
TEST_F(Physics2DTest, CollidersJoinTheirBodyWhateverTheOrderTheyWake) {
    enum class Order { ColliderFirst, BodyFirst, ColliderOnChild };
    for (Order order : {Order::ColliderFirst, Order::BodyFirst, Order::ColliderOnChild})
        for (bool inTemplate : {false, true}) {
            TestWorld t;
            // One builder serves both ways: called directly, its components wake one by one as
            // they are added; through Instantiate they wake together once the tree is complete.
            auto build = [&](World& world, Transform* parent) {
                GameObject* go = world.CreateObject("box", parent);
                go->transform().SetLocalPosition({0.0f, 5.0f, 0.0f});
                if (order == Order::ColliderFirst) go->AddComponent<BoxCollider2D>();
                go->AddComponent<Rigidbody2D>();
                if (order == Order::BodyFirst) go->AddComponent<BoxCollider2D>();
                // The child has no body of its own, so its collider has to find the one on its
                // parent.
                if (order == Order::ColliderOnChild) {
                    GameObject* child = world.CreateObject("part", &go->transform());
                    child->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
                    child->AddComponent<BoxCollider2D>();
                }
                return go;
            };
            GameObject* box = inTemplate ? t.world.Instantiate(build) : build(t.world, nullptr);
            t.Step(30);
            SCOPED_TRACE(std::to_string(static_cast<int>(order)) + (inTemplate ? " template" : ""));
            // A second body would mean that the collider had kept a static one of its own beside
            // the Rigidbody2D's.
            EXPECT_EQ(t.world.physics2D.bodyCount(), 1u);
            // Half a second of falling takes the box about 1.2 units down from 5. A collider left
            // on a static body would not let the height change.
            EXPECT_LT(box->transform().position().y, 4.0f);
            EXPECT_NE(box->GetComponentInChildren<Collider2D>()->attachedRigidbody(), nullptr);
        }
}

// One collider passes from its own static body to a Rigidbody2D, back when that is disabled, and
// to it again. The body count stays at 1 throughout, so a change of hands must remove the static
// body it leaves.
TEST_F(Physics2DTest, ABodyAddedOrRemovedLaterTakesOrLeavesColliderThatJoinedAlready) {
    GameObject* go = w.CreateObject("box");
    auto* collider = go->AddComponent<BoxCollider2D>();
    tw.Step();
    ASSERT_EQ(w.physics2D.bodyCount(), 1u);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr) << "a bare collider is static";
    auto* rb = go->AddComponent<Rigidbody2D>();
    tw.Step(10);
    EXPECT_EQ(collider->attachedRigidbody(), rb);
    EXPECT_EQ(w.physics2D.bodyCount(), 1u) << "its static body went";
    const float y = At(go).y;
    EXPECT_LT(y, 0.0f);
    // Disabling the Rigidbody2D hands the collider back to a static body at the current place, so
    // the next ten frames must not change y at all; hence the exact comparison.
    rb->SetEnabled(false);
    tw.Step(10);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    EXPECT_EQ(At(go).y, y) << "static again";
    rb->SetEnabled(true);
    tw.Step(10);
    EXPECT_LT(At(go).y, y) << "falls on with the velocity it had";
    EXPECT_EQ(w.physics2D.bodyCount(), 1u);
}

// Both runs start from a new world, so equal results mean that nothing carries over from one to
// the next and that no order depends on addresses or chance.
TEST_F(Physics2DTest, ASceneSteppedTwiceGivesIdenticalPoses) {
    auto run = [] {
        TestWorld t;
        GameObject* floor = t.world.CreateObject("floor");
        floor->AddComponent<BoxCollider2D>()->size = {8.0f, 1.0f};
        std::vector<GameObject*> bodies;
        for (int i = 0; i < 9; ++i) {
            GameObject* go = t.world.CreateObject("b" + std::to_string(i));
            // Uneven on purpose: x cycles through -0.4, -0.03 and 0.34, the turn grows by 13
            // degrees a body, and the shapes are mixed. The bodies collide and tumble, and a small
            // difference early on would grow into different poses.
            go->transform().SetLocalPosition({0.37f * static_cast<float>(i % 3) - 0.4f, 1.5f + 1.1f * i, 0.0f});
            go->transform().SetLocalEulerAngles({0.0f, 0.0f, 13.0f * static_cast<float>(i)});
            if (i % 3 == 2)
                go->AddComponent<CircleCollider2D>();
            else
                go->AddComponent<BoxCollider2D>()->size = {1.0f + 0.2f * i, 0.5f};
            go->AddComponent<Rigidbody2D>();
            bodies.push_back(go);
        }
        t.StepSeconds(4.0);
        std::vector<float> poses;
        for (GameObject* go : bodies) {
            const Vector3 p = go->transform().position();
            const Quaternion r = go->transform().rotation();
            poses.insert(poses.end(), {p.x, p.y, r.w, r.z});
        }
        return poses;
    };
    const std::vector<float> first = run();
    // Exact equality of floats, with no tolerance: poses that are just close would fail.
    EXPECT_EQ(run(), first);
}

// The ground's top is at 0, so both boxes start resting on it at 0.5. The pusher's transform is
// moved by hand and its body has to follow with a real velocity; if it were set down at each new
// place instead, it would overlap the box and throw it aside.
TEST_F(Physics2DTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
    Ground({0, -0.5f}, {40, 1});
    GameObject* pusher = Box("pusher", {0, 0.5f}, BodyType2D::Kinematic);
    GameObject* box = Box("box", {2, 0.5f});
    tw.Step(30);
    for (int i = 0; i < 120; ++i) {
        {
            platform::Vector3 p = pusher->transform().localPosition();
            // Two units a second, so 120 frames of a sixtieth take the pusher from 0 to 4. Reading
            // the place back each time would carry along whatever physics had added to it.
            p.x = p.x + (2.0f * tw.dt);
            pusher->transform().SetLocalPosition(p);
        }  // as a tween would
        tw.Step();
        // Both boxes are one unit wide, so centres one unit apart mean that they touch, and less
        // means overlap.
        EXPECT_GT(At(box).x - At(pusher).x, 1.0f) << "frame " << i << ": the pusher never passes into the box";
    }
    EXPECT_NEAR(At(pusher).x, 4.0f, 1e-4f) << "physics never moves a transform-driven kinematic body's transform";
    // With the pusher at 4 and the box a unit ahead, the box ends near 5.
    EXPECT_GT(At(box).x, 4.9f);
    EXPECT_NEAR(box->GetComponent<Rigidbody2D>()->velocity().x, 2.0f, 0.01f)
        << "carried at the pusher's speed, not shoved out of an overlap";
    EXPECT_NE(std::find(log.begin(), log.end(), "box+pusher:Untagged"), log.end());
}

TEST_F(Physics2DTest, FixedStepGivesTheSamePosesAtAnyFrameRate) {
    // Simulates one second as fps frames of 1 / fps each and returns the final pose, with the box
    // sliding sideways after it lands.
    auto run = [](int fps) {
        TestWorld t;
        t.dt = 1.0f / static_cast<float>(fps);
        GameObject* floor = t.world.CreateObject("floor");
        floor->AddComponent<BoxCollider2D>()->size = {10.0f, 1.0f};
        GameObject* box = t.world.CreateObject("box");
        box->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
        box->AddComponent<BoxCollider2D>();
        box->AddComponent<Rigidbody2D>()->SetVelocity({3.0f, 0.0f});
        t.Step(fps);
        // Sixty physics steps a second whatever the frame rate: 30 fps takes two a frame, while at
        // 144 fps many frames take none.
        EXPECT_EQ(t.world.physics2D.stepCount(), 60u) << fps << " fps";
        const Vector3 p = box->transform().position();
        return std::vector<float>{p.x, p.y, box->GetComponent<Rigidbody2D>()->rotation()};
    };
    const std::vector<float> reference = run(60);
    // Makes sure the box did move, as runs in which nothing happens would agree as well.
    EXPECT_GT(reference[0], 1.0f);
    // Compared exactly, since the same fixed steps from the same start must give the same floats.
    EXPECT_EQ(run(30), reference);
    EXPECT_EQ(run(144), reference);
}

// The stacking game's pizza: hangs without gravity from a moving plate, then drops when let go.
TEST_F(Physics2DTest, BodiesFollowTransformsMovedByOthersAndTeleportWhenSet) {
    GameObject* plate = w.CreateObject("plate");
    plate->transform().SetLocalPosition({0.0f, 5.0f, 0.0f});
    GameObject* pizza = w.CreateObject("pizza", &plate->transform());
    pizza->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    pizza->AddComponent<CircleCollider2D>();
    auto* rb = pizza->AddComponent<Rigidbody2D>();
    // Without gravity nothing but the plate moves the pizza, though its body is a dynamic one.
    rb->SetGravityScale(0.0f);
    for (int i = 0; i < 60; ++i) {
        {
            platform::Vector3 p = plate->transform().localPosition();
            p.x = p.x + (0.05f);
            plate->transform().SetLocalPosition(p);
        }
        tw.Step();
    }
    // Sixty moves of 0.05 make 3, and the pizza hangs half a unit under the plate at 5, so y is
    // 4.5.
    EXPECT_NEAR(rb->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 4.5f, 1e-6f);
    // Leaves the parent but keeps the world position, so the fall starts at (3, 4.5).
    pizza->transform().SetParent(nullptr);
    rb->SetGravityScale(1.0f);
    tw.StepSeconds(1.0);
    // x is still 3 after a second: following the plate gave the body no sideways speed to carry on
    // with.
    EXPECT_NEAR(At(pizza).x, 3.0f, 1e-4f);
    EXPECT_LT(At(pizza).y, 0.0f) << "about 4.9 units in a second";
    rb->SetGravityScale(0.0f);
    // The speed gained in the fall has to go too, or the body would drift from the place set next
    // even without gravity.
    rb->SetVelocity({0.0f, 0.0f});
    rb->SetPosition({-1.0f, 2.0f});
    EXPECT_EQ(At(pizza), Vector3(-1.0f, 2.0f, 0.0f)) << "transform and body move at once";
    // Further frames must not bring the old pose back: transform and body agree, so neither
    // overrides the other.
    tw.Step(5);
    EXPECT_EQ(rb->position(), Vector2(-1.0f, 2.0f));
}

TEST_F(Physics2DTest, MassComesFromDensityUnlessSetAndBadSizesAreLogged) {
    GameObject* go = Box("box", {0, 0});
    go->GetComponent<Collider2D>()->density = 2.0f;  // read when it joins the world in the next step
    auto* rb = go->GetComponent<Rigidbody2D>();
    tw.Step();
    // Density times area: 2 * 1 * 1 = 2. The value set next replaces this and no longer depends on
    // density.
    EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
    rb->SetMass(5.0f);
    EXPECT_FLOAT_EQ(rb->mass(), 5.0f);
    rb->SetFreezeRotation(true);
    EXPECT_FLOAT_EQ(rb->mass(), 5.0f) << "kept through changes that reset Box2D's mass";

    // Without mass from its colliders a body still falls: as if it weighed 1.
    GameObject* weightless = Box("weightless", {-3, 0});
    // Two ways to have no mass: a collider of density 0 and a body with no collider at all.
    weightless->GetComponent<Collider2D>()->density = 0.0f;
    GameObject* bare = w.CreateObject("bare");
    auto* bareBody = bare->AddComponent<Rigidbody2D>();
    tw.Step(30);
    EXPECT_FLOAT_EQ(bareBody->mass(), 1.0f);
    EXPECT_FLOAT_EQ(weightless->GetComponent<Rigidbody2D>()->mass(), 1.0f);
    // Half a second of free fall covers about 1.2 units, which takes both below -1 from their
    // start at 0.
    EXPECT_LT(At(bare).y, -1.0f);
    EXPECT_LT(At(weightless).y, -1.0f);

    // Its top is at -2.5. It is made after the checks of free fall.
    Ground({0, -3}, {10, 1});
    GameObject* flat = w.CreateObject("flat");
    flat->transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    // A width of 0 encloses no area, so there is no shape to build from it as it stands.
    flat->AddComponent<BoxCollider2D>()->size = {0.0f, 1.0f};
    flat->AddComponent<Rigidbody2D>();
    tw.StepSeconds(2.0);
    EXPECT_TRUE(tw.LogContains("BoxCollider2D on 'flat' has no usable size"));
    // Half a unit above the floor's top at -2.5, the same as for a box one unit high.
    EXPECT_NEAR(At(flat).y, -2.0f, 0.05f) << "it still lands";
}

}  // namespace
