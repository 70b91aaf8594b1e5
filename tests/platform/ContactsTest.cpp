// Trigger and collision contacts: once per overlap, both sides, enable/disable, deterministic order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

struct Probe : Component {
    std::vector<std::string>* log;
    explicit Probe(std::vector<std::string>* l) : log(l) {}
    void OnTriggerEnter(Collider& other) override { log->push_back(gameObject().name + "<" + other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { log->push_back(gameObject().name + ">" + other.gameObject().name); }
    void OnCollisionEnter(Collision& c) override { log->push_back(gameObject().name + "#" + c.gameObject()->name); }
};

GameObject* Box(World& w, std::vector<std::string>& log, const std::string& name, Vector3 pos, bool trigger = true) {
    GameObject* go = w.CreateObject(name);
    go->transform().SetLocalPosition(pos);
    go->AddComponent<BoxCollider>()->isTrigger = trigger;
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
            GetComponent<BoxCollider>()->SetEnabled(false);
        }
    };
    GameObject* item = tw.world.CreateObject("item");
    item->AddComponent<BoxCollider>()->isTrigger = true;
    auto* off = item->AddComponent<OffOnEnter>();
    Box(tw.world, log, "z1", {0.6f, 0, 0});
    Box(tw.world, log, "z2", {-0.6f, 0, 0});
    tw.Step();
    EXPECT_EQ(off->hits, 1);
    EXPECT_TRUE(log.empty()) << "the zones never hear about a collider that switched itself off first";
}

TEST(Contacts, OrderIsDeterministicByCreation) {
    auto run = [] {
        std::vector<std::string> log;
        TestWorld tw;
        Box(tw.world, log, "p", {0, 0, 5});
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
    Box(tw.world, log, "other", {5, 0, 0}, false);
    Box(tw.world, log, "other2", {5, 0, 0.5f}, false);
    tw.Step(60);
    EXPECT_LT(ball->transform().position().y, 1.0f) << "gravity pulls the body down";
    EXPECT_EQ(log, (std::vector<std::string>{"wall#ball", "ball#wall"}));
    body->useGravity = false;
    body->velocity = {};
    const float y = ball->transform().position().y;
    tw.Step(5);
    EXPECT_FLOAT_EQ(ball->transform().position().y, y);
}

TEST(Contacts, DestroyedColliderIsSafeAndLeavesNoPairs) {
    std::vector<std::string> log;
    TestWorld tw;
    GameObject* a = Box(tw.world, log, "a", {0, 0, 0});
    Box(tw.world, log, "b", {0, 0, 0.5f});
    tw.Step();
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
        s->GetComponent<BoxCollider>()->isStatic = true;
        s->GetComponent<BoxCollider>()->SetEnabled(false);  // bounds are taken when enabled
        s->GetComponent<BoxCollider>()->SetEnabled(true);
    }
    tw.Step();
    EXPECT_TRUE(log.empty());
    GameObject* mover = Box(tw.world, log, "mover", {0, 0, 0.2f});
    tw.Step();
    EXPECT_EQ(log.size(), 4u) << "a moving collider meets both";
    s1->transform().SetLocalPosition({0, 0, 50});  // a static collider that moves anyway keeps its old bounds
    mover->transform().SetLocalPosition({0, 0, 50});
    tw.Step();
    EXPECT_NE(std::find(log.begin(), log.end(), "mover>s1"), log.end());
}

}  // namespace
