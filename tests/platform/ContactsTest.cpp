// Trigger and collision contacts: once per overlap, both sides, enable/disable, deterministic order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Places box colliders in a world, steps it and compares the contact callbacks they receive with
// an expected list. Each probe appends a line to a shared log: its own name, then "<" for a
// trigger enter, ">" for an exit or "#" for a collision, then the other's name. One pair thus
// gives two lines per event, in an order the tests check exactly. Probes keep a plain pointer to
// the log, so each test declares the log before the world and it outlives them. Later tests repeat
// their checks beside crowds of other colliders, so that both ways of refreshing bounds are run.
struct Probe : Component {
    std::vector<std::string>* log;
    explicit Probe(std::vector<std::string>* l) : log(l) {}
    void OnTriggerEnter(Collider& other) override { log->push_back(gameObject().name + "<" + other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { log->push_back(gameObject().name + ">" + other.gameObject().name); }
    void OnCollisionEnter(Collision& c) override { log->push_back(gameObject().name + "#" + c.gameObject()->name); }
};

// Boxes are one unit wide, so two of them on one axis overlap only when their centers are less
// than 1 apart. The order of calls to this helper matters as well: the collider created first is
// the first to be told of a contact, and expected logs rely on that.
GameObject* Box(World& w, std::vector<std::string>& log, const std::string& name, Vector3 pos, bool trigger = true) {
    GameObject* go = w.CreateObject(name);
    go->transform().SetLocalPosition(pos);
    go->AddComponent<BoxCollider>()->SetTrigger(trigger);
    go->AddComponent<Probe>(&log);
    return go;
}

TEST(Contacts, EnterOncePerOverlapOnBothSidesThenExit) {
    std::vector<std::string> log;
    TestWorld tw;
    GameObject* mover = Box(tw.world, log, "mover", {0, 0, -3});
    Box(tw.world, log, "gate", {0, 0, 0});
    for (int i = 0; i < 6; ++i) {
        mover->transform().SetLocalPosition(mover->transform().localPosition() + Vector3(0, 0, 1));
        tw.Step();
    }
    // z = -2 (apart), -1 (touching faces: no overlap), 0, 1 (overlap), 2 (touching), 3.
    EXPECT_EQ(log, (std::vector<std::string>{"mover<gate", "gate<mover", "mover>gate", "gate>mover"}));
}

TEST(Contacts, DisabledCollidersAreIgnoredAndReenablingEntersAgain) {
    std::vector<std::string> log;
    TestWorld tw;
    GameObject* a = Box(tw.world, log, "a", {0, 0, 0});
    Box(tw.world, log, "b", {0, 0, 0.5f});
    tw.Step();
    ASSERT_EQ(log.size(), 2u);
    // The first step logged two enters. Disabling adds no exit lines and enabling adds two new
    // enters, which makes 4; exits on disabling would make it 6.
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    tw.Step();
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    tw.Step();
    EXPECT_EQ(log.size(), 4u);
    a->SetActive(false);
    tw.Step();
    EXPECT_EQ(log.size(), 4u);
}

TEST(Contacts, CallbackThatDisablesItsColliderStopsFurtherEvents) {
    std::vector<std::string> log;
    TestWorld tw;
    struct OffOnEnter : Component {
        int hits = 0;
        void OnTriggerEnter(Collider&) override {
            ++hits;
            // The item was created first, so its callback runs before those of the zones.
            // Switching the collider off here must cancel the zone's side of this pair and the
            // whole of the other pair, which is why one hit and an empty log are expected.
            GetComponent<BoxCollider>()->SetEnabled(false);
        }
    };
    GameObject* item = tw.world.CreateObject("item");
    item->AddComponent<BoxCollider>()->SetTrigger(true);
    auto* off = item->AddComponent<OffOnEnter>();
    // Each zone is 0.6 from the item and overlaps it, but the zones are 1.2 apart and never meet
    // each other, so they have nothing of their own to log.
    Box(tw.world, log, "z1", {0.6f, 0, 0});
    Box(tw.world, log, "z2", {-0.6f, 0, 0});
    tw.Step();
    EXPECT_EQ(off->hits, 1);
    EXPECT_TRUE(log.empty()) << "the zones never hear about a collider that switched itself off first";
}

TEST(Contacts, OrderIsDeterministicByCreation) {
    // Each call builds a fresh world and log, so two equal results show that the order does not
    // hang on leftovers of an earlier run.
    auto run = [] {
        std::vector<std::string> log;
        TestWorld tw;
        Box(tw.world, log, "p", {0, 0, 5});
        // Even the farthest box, o4 at x 0.4 and z 5.6, is less than 1 from "p" on both axes, so
        // all six boxes overlap one another: 15 pairs, two lines each.
        for (int i = 0; i < 5; ++i) Box(tw.world, log, "o" + std::to_string(i), {0.1f * i, 0, 5.2f + 0.1f * i});
        tw.Step();
        return log;
    };
    const auto first = run();
    EXPECT_EQ(first.size(), 5u * 2 + 10u * 2);  // p with each, and each pair of o's
    EXPECT_EQ(first.front(), "p<o0");
    EXPECT_EQ(run(), first);
}

TEST(Contacts, SolidCollidersReportCollisionsOnlyWithABody) {
    std::vector<std::string> log;
    TestWorld tw;
    Box(tw.world, log, "wall", {0, 0, 0}, false);
    GameObject* ball = Box(tw.world, log, "ball", {0, 3, 0}, false);
    auto* body = ball->AddComponent<Rigidbody>();
    // These two overlap, being 0.5 apart, but neither has a body, so they must add nothing to the
    // log.
    Box(tw.world, log, "other", {5, 0, 0}, false);
    Box(tw.world, log, "other2", {5, 0, 0.5f}, false);
    tw.Step(60);
    EXPECT_LT(ball->transform().position().y, 1.0f) << "gravity pulls the body down";
    EXPECT_EQ(log, (std::vector<std::string>{"wall#ball", "ball#wall"}));
    // Both are needed to hold the ball still: without gravity alone it would go on falling at the
    // speed it had reached.
    body->useGravity = false;
    body->velocity = {};
    const float y = ball->transform().position().y;
    tw.Step(5);
    EXPECT_FLOAT_EQ(ball->transform().position().y, y);
}

TEST(Contacts, MadeATriggerWhileOverlappingEntersAtTheNextStep) {
    std::vector<std::string> log;
    TestWorld tw;
    GameObject* a = Box(tw.world, log, "a", {0, 0, 0}, false);
    Box(tw.world, log, "b", {0, 0, 0.5f}, false);
    tw.Step();
    ASSERT_TRUE(log.empty()) << "two solid colliders without a body do not meet";
    // One trigger is enough to make the pair count: "b" stays solid, yet both sides get an enter.
    a->GetComponent<BoxCollider>()->SetTrigger(true);
    tw.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a<b", "b<a"}));
    a->GetComponent<BoxCollider>()->SetTrigger(false);
    tw.Step();
    EXPECT_EQ(tw.world.contacts.pairCount(), 0u) << "solid again: the pair is gone";
}

TEST(Contacts, DestroyedColliderIsSafeAndLeavesNoPairs) {
    std::vector<std::string> log;
    TestWorld tw;
    GameObject* a = Box(tw.world, log, "a", {0, 0, 0});
    Box(tw.world, log, "b", {0, 0, 0.5f});
    tw.Step();
    // The pair exists at this moment, so removing the object has to clear both its collider and
    // the pair; only "b" remains registered.
    tw.world.Destroy(a);
    tw.Step(2);
    EXPECT_EQ(tw.world.contacts.colliderCount(), 1u);
    EXPECT_EQ(tw.world.contacts.pairCount(), 0u);
}

}  // namespace

namespace {

TEST(Contacts, StaticCollidersKeepTheirBoundsAndNeverPairWithEachOther) {
    std::vector<std::string> log;
    TestWorld tw;
    GameObject* s1 = Box(tw.world, log, "s1", {0, 0, 0});
    GameObject* s2 = Box(tw.world, log, "s2", {0, 0, 0.5f});
    for (GameObject* s : {s1, s2}) {
        // The helper has already enabled the collider, so setting the flag now comes too late for
        // the bounds. Switching it off and on takes them again as a static collider.
        s->GetComponent<BoxCollider>()->isStatic = true;
        s->GetComponent<BoxCollider>()->SetEnabled(false);  // bounds are taken when enabled
        s->GetComponent<BoxCollider>()->SetEnabled(true);
    }
    tw.Step();
    EXPECT_TRUE(log.empty());
    // It lies 0.2 from s1 and 0.3 from s2, so it overlaps both: two pairs, four lines. The static
    // boxes overlap by half a unit as well but stay silent.
    GameObject* mover = Box(tw.world, log, "mover", {0, 0, 0.2f});
    tw.Step();
    EXPECT_EQ(log.size(), 4u) << "a moving collider meets both";
    // With its old bounds s1 still counts as being near z 0, so the mover's jump to 50 ends the
    // pair. If the bounds followed, both would meet again at 50 and no exit would be logged.
    s1->transform().SetLocalPosition({0, 0, 50});  // a static collider that moves anyway keeps its old bounds
    mover->transform().SetLocalPosition({0, 0, 50});
    tw.Step();
    EXPECT_NE(std::find(log.begin(), log.end(), "mover>s1"), log.end());
}

TEST(Contacts, AnotherSweepAxisKeepsThePairsOfStaticColliders) {
    std::vector<std::string> log;
    TestWorld tw;
    // Along x this box reaches from 99.5 to 100.5, along z from -0.5 to 0.5. The ranges have
    // nothing in common, so measuring the two colliders along different axes would lose the pair.
    GameObject* fixed = Box(tw.world, log, "fixed", {100, 0, 0});
    fixed->GetComponent<BoxCollider>()->isStatic = true;
    fixed->GetComponent<BoxCollider>()->SetEnabled(false);
    fixed->GetComponent<BoxCollider>()->SetEnabled(true);
    Box(tw.world, log, "mover", {100, 0, 0.5f});
    tw.Step();
    ASSERT_EQ(log.size(), 2u);
    tw.world.contacts.sweepAxis = 0;  // across the track: both extents must be taken along it
    tw.Step();
    EXPECT_EQ(log.size(), 2u) << "the pair still overlaps";
    EXPECT_EQ(tw.world.contacts.pairCount(), 1u);
}

}  // namespace

// Bounds are taken again only for colliders whose transform, a parent's, or shape changed: every way of
// moving a collider must reach the next step, and colliders left alone must keep their contacts. When
// most colliders moved, the step takes them all in one pass instead; each case runs both ways, beside a
// crowd of colliders far from everything that stay put (few move: the first way) or that move every
// frame, each on its own and all with their parent, like a chain with its runner (the other way).
namespace {

struct Crowd {
    const char* name;
    int count;
    bool moving;
};
constexpr Crowd kCrowds[] = {{"alone", 0, false}, {"in a still crowd", 12, false}, {"in a moving crowd", 12, true}};

// Sways a quarter unit sideways every frame.
struct Sway : Component {
    // The count is raised before the test, so the first frame adds 0.25 and the second takes it
    // away. The object swings between two places and never drifts towards the colliders under
    // test.
    void Update() override {
        Vector3 p = transform().localPosition();
        p.x += (++frames % 2) ? 0.25f : -0.25f;
        transform().SetLocalPosition(p);
    }
    int frames = 0;
};

// The crowd shares the test's log, so any contact it made would spoil the expected lines. It
// stands at x 100, and its one-unit boxes are 3 apart along z, so they meet neither the tested
// objects nor each other.
void AddCrowd(World& w, std::vector<std::string>& log, const Crowd& crowd) {
    GameObject* root = w.CreateObject("crowd");
    root->transform().SetLocalPosition({100, 0, 0});
    if (crowd.moving) root->AddComponent<Sway>();
    for (int i = 0; i < crowd.count; ++i) {
        GameObject* go = w.CreateObject("idle" + std::to_string(i), &root->transform());
        go->transform().SetLocalPosition({0, 0, 3.0f * static_cast<float>(i)});
        go->AddComponent<BoxCollider>()->SetTrigger(true);
        go->AddComponent<Probe>(&log);
        // With the parent swaying too, a box gets a change of its own and an inherited one in the
        // same frame.
        if (crowd.moving) go->AddComponent<Sway>();
    }
}

// Members are set up in the order they are declared: the objects need the world, and each child
// needs its parent's transform. The child ends up with its box from z 2 to 3, clear of a probe at
// 5.
struct Rig {
    std::vector<std::string> log;
    TestWorld tw;
    // grand > parent > child (a trigger at local z 2.5, 1 unit wide); a loose root to reparent to.
    GameObject* grand = tw.world.CreateObject("grand");
    GameObject* parent = tw.world.CreateObject("parent", &grand->transform());
    GameObject* child = tw.world.CreateObject("child", &parent->transform());
    GameObject* loose = tw.world.CreateObject("loose");
    BoxCollider* box = nullptr;
    Rig() {
        child->transform().SetLocalPosition({0, 0, 2.5f});
        box = child->AddComponent<BoxCollider>();
        box->SetTrigger(true);
        child->AddComponent<Probe>(&log);
        loose->transform().SetLocalPosition({0, 0, 2.5f});
    }
};

// Each case starts with child and probe apart, applies one change and steps once; the enter must
// come in that very step. Bounds left over from before the change would miss it. Turning the
// parent by 90 degrees, for instance, takes the child from z 2.5 to x 2.5, and doubling the
// parent's z scale takes it to z 5.
TEST(ContactsRefresh, EveryWayOfMovingAColliderGivesItFreshBounds) {
    struct Case {
        const char* name;
        Vector3 probeAt;  // where the child's box ends up
        // Lambdas without captures fit this plain function pointer, so a case can act only on the
        // rig it is handed and can be run again for each crowd.
        void (*change)(Rig&);
    };
    // clang-format off
    const Case cases[] = {
        {"parent moved", {0, 0, 5}, [](Rig& r) { r.parent->transform().SetLocalPosition({0, 0, 2.5f}); }},
        {"grandparent moved", {0, 0, 5}, [](Rig& r) { r.grand->transform().SetPosition({0, 0, 2.5f}); }},
        {"parent turned", {2.5f, 0, 0}, [](Rig& r) { r.parent->transform().SetLocalEulerAngles({0, 90, 0}); }},
        {"parent scaled", {0, 0, 5}, [](Rig& r) { r.parent->transform().SetLocalScale({1, 1, 2}); }},
        {"moved under another parent", {0, 0, 5},
         [](Rig& r) { r.child->transform().SetParent(&r.loose->transform(), false); }},
        {"parent tweened", {0, 0, 5},
         [](Rig& r) { r.tw.world.tweens.LocalMove(r.parent->transform(), {0, 0, 2.5f}, 0.0f); }},
        {"made a root, then moved", {0, 0, 5},
         [](Rig& r) {
             r.child->transform().SetParent(nullptr);
             r.child->transform().SetPosition({0, 0, 5});
         }},
        {"made a root, moved away and back in one frame", {0, 0, 5},
         [](Rig& r) {
             r.child->transform().SetParent(nullptr);
             r.child->transform().SetPosition({0, 0, 40});
             // Two moves before one step: the bounds must come from the last position, not from
             // 40.
             r.child->transform().SetPosition({0, 0, 5});
         }},
        {"made a root, then its center changed", {0, 0, 5},
         [](Rig& r) {
             r.child->transform().SetParent(nullptr);
             // The child stays at z 2.5 and the center adds another 2.5, so the box lands at 5
             // without a move of the transform.
             r.box->SetCenter({0, 0, 2.5f});
         }},
        {"center changed", {0, 0, 5}, [](Rig& r) { r.box->SetCenter({0, 0, 2.5f}); }},
        {"size changed", {0, 0, 5}, [](Rig& r) { r.box->SetSize({1, 1, 6}); }},
        {"pushed by its body", {0, 0, 5},
         [](Rig& r) {
             auto* body = r.child->AddComponent<Rigidbody>();
             body->useGravity = false;
             // Dividing by the step's length makes one step cover exactly the missing 2.5 units.
             body->velocity = {0, 0, 2.5f / r.tw.dt};
         }},
        {"moved while disabled, then enabled", {0, 0, 5},
         [](Rig& r) {
             r.box->SetEnabled(false);
             r.parent->transform().SetLocalPosition({0, 0, 2.5f});
             r.box->SetEnabled(true);
         }},
        {"moved while inactive, then activated", {0, 0, 5},
         [](Rig& r) {
             r.grand->SetActive(false);
             r.grand->transform().SetLocalPosition({0, 0, 2.5f});
             r.grand->SetActive(true);
         }},
    };
    // clang-format on
    for (const Crowd& crowd : kCrowds)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + crowd.name);
            Rig r;
            AddCrowd(r.tw.world, r.log, crowd);
            Box(r.tw.world, r.log, "probe", c.probeAt);
            r.tw.Step();
            ASSERT_TRUE(r.log.empty());
            c.change(r);
            r.tw.Step();
            EXPECT_EQ(r.log, (std::vector<std::string>{"child<probe", "probe<child"}));
            // Compares the stored bounds with ones worked out afresh, since an overlap alone would
            // also pass with bounds that are slightly off.
            const Bounds now = r.box->ComputeBounds();
            EXPECT_EQ(r.box->bounds().min, now.min);
            EXPECT_EQ(r.box->bounds().max, now.max);
        }
}

TEST(ContactsRefresh, ReenabledColliderMeetsWhatIsAtItsNewPlaceOnly) {
    for (const Crowd& crowd : kCrowds) {
        SCOPED_TRACE(crowd.name);
        std::vector<std::string> log;
        TestWorld tw;
        AddCrowd(tw.world, log, crowd);
        GameObject* mover = Box(tw.world, log, "mover", {0, 0, 0});
        Box(tw.world, log, "old", {0, 0, 0.5f});
        Box(tw.world, log, "new", {0, 0, 20});
        tw.Step();
        // Drops the enters of "mover" and "old", so that the final log holds only what follows the
        // disabling.
        log.clear();
        auto* box = mover->GetComponent<BoxCollider>();
        const Bounds enabledAt = box->bounds();
        box->SetEnabled(false);
        tw.Step();
        mover->transform().SetLocalPosition({0, 0, 20});
        // A step with the collider moved but disabled: this is where its bounds could wrongly be
        // refreshed.
        tw.Step();
        EXPECT_EQ(box->bounds().min, enabledAt.min) << "disabled, it keeps the bounds of its last step";
        box->SetEnabled(true);
        EXPECT_EQ(box->bounds().min, box->ComputeBounds().min) << "taken again when enabled";
        tw.Step();
        // A disabled collider leaves its pairs without exits; enabled again far away, it meets only "new".
        EXPECT_EQ(log, (std::vector<std::string>{"mover<new", "new<mover"}));
    }
}

TEST(ContactsRefresh, CollidersLeftAloneKeepTheirContacts) {
    for (const Crowd& crowd : kCrowds) {
        SCOPED_TRACE(crowd.name);
        std::vector<std::string> log;
        TestWorld tw;
        AddCrowd(tw.world, log, crowd);
        GameObject* still = Box(tw.world, log, "still", {0, 0, 0});
        GameObject* mover = Box(tw.world, log, "mover", {0, 0, 0.5f});
        GameObject* far = Box(tw.world, log, "far", {10, 0, 0});
        tw.Step();
        ASSERT_EQ(log.size(), 2u);
        const Bounds before = still->GetComponent<BoxCollider>()->bounds();
        for (int i = 0; i < 20; ++i) {
            // The other side of the pair and unrelated colliders move; `still` is never touched, once set
            // again to where it is.
            mover->transform().SetLocalPosition({0, 0, 0.5f - 0.02f * static_cast<float>(i)});
            far->transform().SetLocalPosition({10, 0, static_cast<float>(i)});
            // Writing the same position again may count as a change, but must neither alter the
            // bounds nor end the contact.
            if (i == 10) still->transform().SetLocalPosition({0, 0, 0});
            tw.Step();
        }
        EXPECT_EQ(log.size(), 2u) << "no exit while the pair overlaps";
        EXPECT_EQ(tw.world.contacts.pairCount(), 1u);
        EXPECT_EQ(still->GetComponent<BoxCollider>()->bounds().min, before.min);
        mover->transform().SetLocalPosition({0, 0, 5});
        tw.Step();
        EXPECT_EQ(log, (std::vector<std::string>{"still<mover", "mover<still", "still>mover", "mover>still"}));
    }
}

// Moved after the contacts of a frame and destroyed at its end: the next step must not look for it.
TEST(ContactsRefresh, ColliderMovedLateAndDestroyedLeavesNothingBehind) {
    struct MoveLateThenGo : Component {
        void LateUpdate() override {
            // The move puts the box right on "other", so a collider kept after its destruction
            // would show up as a pair in the following steps.
            transform().SetLocalPosition({0, 0, 1});
            world().Destroy(&gameObject());
        }
    };
    for (const Crowd& crowd : kCrowds) {
        SCOPED_TRACE(crowd.name);
        std::vector<std::string> log;
        TestWorld tw;
        AddCrowd(tw.world, log, crowd);
        GameObject* parent = tw.world.CreateObject("parent");
        GameObject* doomed = tw.world.CreateObject("doomed", &parent->transform());
        doomed->AddComponent<BoxCollider>()->SetTrigger(true);
        doomed->AddComponent<MoveLateThenGo>();
        Box(tw.world, log, "other", {0, 0, 1});
        tw.Step();
        tw.Step(2);
        // What remains is "other" and the crowd; the destroyed collider must not be counted.
        EXPECT_EQ(tw.world.contacts.colliderCount(), 1u + static_cast<size_t>(crowd.count));
        EXPECT_EQ(tw.world.contacts.pairCount(), 0u);
        parent->transform().SetLocalPosition({0, 0, 3});  // its subtree no longer holds a moving collider
        tw.Step();
    }
}

}  // namespace
