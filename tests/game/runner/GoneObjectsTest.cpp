// Objects that go before the ones holding them: the holder goes on without them and never reaches
// into a destroyed object (the address sanitizer build shows the difference).
#include <gtest/gtest.h>

#include "game/core/TagsManager.h"
#include "game/runner/FoodItems.h"
#include "game/runner/Hurdles.h"
#include "game/runner/MyManualTranslate.h"
#include "support/GameFixture.h"

using namespace snackline;
using testing_support::GameFixture;

namespace {

// Destroys the named object of the scene and steps past the end of the frame, so that it is gone.
void Remove(GameFixture& f, const std::string& name) {
    platform::GameObject* go = f.tw.world.FindObject(name);
    // A failed ASSERT leaves only this helper and not the calling test, which then goes on with
    // the object still in the scene.
    ASSERT_NE(go, nullptr) << name;
    f.tw.world.Destroy(go);
    f.tw.Step();
    ASSERT_EQ(f.tw.world.FindObject(name), nullptr) << name;
}

platform::Collider* Trigger(platform::GameObject* root, const std::string& child) {
    // The result of Find is used unchecked, so the child must exist under this root.
    return root->transform().Find(child)->gameObject().GetComponent<platform::Collider>();
}

TEST(GoneObjects, ItemsAndTheChainParentOutliveTheRunner) {
    GameFixture f;
    f.Begin();
    Item* item = f.Place("PizzaItem", 3, 200)->GetComponent<Item>();
    platform::GameObject* gate = f.Place("Gate", -3, 300, std::string(TagsManager::pierce));
    f.tw.Step();  // the item's first run finds the runner
    Remove(f, "Player");
    item->OnTriggerEnter(*Trigger(gate, "Trigger"));
    EXPECT_EQ(item->worth, 1) << "the gate still acts on a free item";
    EXPECT_FALSE(item->InChain());
    f.tw.Step();  // the chain parent follows nothing
}

TEST(GoneObjects, TheRunnerOutlivesTheGameManager) {
    GameFixture f;
    f.Begin();
    Item* item = f.Place("PizzaItem", 3, 200)->GetComponent<Item>();
    f.Play();
    Remove(f, "GameManager");
    // Read after Remove, because Remove itself steps one frame.
    const float z = f.runner->transform().position().z;
    f.tw.Step(3);
    EXPECT_EQ(f.runner->transform().position().z, z) << "with no level running the runner stands";
    // The frame inside Remove already served as this item's first run.
    f.runner->MakeChild(item);
    EXPECT_EQ(f.Cash(), 1) << "the cash counts without anyone to report it to";
}

TEST(GoneObjects, TheGameManagerOutlivesTheInterface) {
    GameFixture f;
    f.BuildUi();
    f.Begin();
    f.Play();
    Remove(f, "UICanvas");
    Item* item = f.Place("PizzaItem", 3, 200)->GetComponent<Item>();
    f.tw.Step();
    f.runner->MakeChild(item);
    EXPECT_EQ(f.Cash(), 1);
    // Reporting the end of the level would normally touch the interface, so this runs the path
    // with it gone.
    f.game->LevelComplete();
    EXPECT_EQ(f.tw.CountEvents("level_complete"), 1) << "the level still completes";
}

TEST(GoneObjects, TheRunnerOutlivesItsCamerasChainParentAndServingZone) {
    GameFixture f;
    f.Begin();
    TemplateParams p;
    p.numbers["plates"] = 2;
    f.tw.world.BeginBuild();
    platform::GameObject* zone = TemplateLibrary::Find("LevelEnd")->build(f.tw.world, nullptr, p);
    // Remove looks objects up by name, so the zone needs a known one.
    zone->name = "ServingZone";
    zone->transform().SetLocalPosition({0, 0, 600});
    f.tw.world.EndBuild();
    std::vector<Item*> items;
    for (int i = 0; i < 2; ++i) items.push_back(f.Place("PizzaItem", 3, 200.0f + 3 * i)->GetComponent<Item>());
    f.tw.Step();
    // Removed before the items join: item 1 would otherwise go under the chain parent, and now has
    // to fall back to the runner.
    Remove(f, "SeriesParent");
    for (Item* it : items) f.runner->MakeChild(it);
    ASSERT_EQ(f.runner->chainCount(), 2);
    EXPECT_EQ(items[1]->transform().parent(), &f.runner->transform()) << "without a chain parent the runner holds it";
    for (const char* camera : {"FollowCamera", "DistributionCamera", "MoneyMeterCamera"}) Remove(f, camera);
    // Entering the end switches cameras, and all three are gone by now; centring must still
    // happen.
    f.runner->OnTriggerEnter(*Trigger(zone, "EndTrigger"));
    EXPECT_TRUE(f.runner->endCentered);
    // The plates the runner collected on entering go with the zone, so its references to them are
    // now empty.
    Remove(f, "ServingZone");
    f.runner->DisperseItem(items[0]);
    EXPECT_EQ(f.runner->chainCount(), 1) << "the item leaves the chain";
    EXPECT_EQ(f.tw.CountEvents("served"), 0) << "with no plate left it is not served";
    f.runner->ClimbMoneyMeter();
    // Nothing is checked afterwards: the climb only has to run to its end without touching the
    // destroyed camera.
    f.tw.StepSeconds(0.6);
}

TEST(GoneObjects, SteeringAGoneTargetMovesNothing) {
    GameFixture f;
    f.Begin();
    auto* steer = f.tw.world.CreateObject("Steer")->AddComponent<MyManualTranslate>();
    steer->SetTarget(f.tw.world.CreateObject("Target"));
    f.tw.Step();
    Remove(f, "Target");
    // Neither the request nor the reset may fall back on the component's own object when the
    // target is gone.
    steer->TranslateA(1.0f);
    steer->ResetPosition();
    f.tw.Step();
    EXPECT_EQ(steer->transform().position(), platform::Vector3(0.0f)) << "its own object stays put";
}

}  // namespace
