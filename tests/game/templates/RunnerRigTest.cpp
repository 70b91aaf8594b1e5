// The runner rig template: what moves with the runner (its hand-and-pan mount, first chain slot, money
// bundle and cash text) and what stays behind for the chain and the cameras, and the hand and pan of the
// record worn on its mount, an index the catalogue lacks falling back to its first entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/TagsManager.h"
#include "game/runner/MyManualTranslate.h"
#include "game/runner/PlayerController.h"
#include "game/runner/TouchSteering.h"
#include "game/templates/TemplateLibrary.h"
#include "support/GameFixture.h"
#include "support/TestWorld.h"

using namespace snackline;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using testing_support::GameFixture;
using testing_support::TestWorld;

namespace {

// Builds the rig two ways and reads it through the PlayerController's fields. The first test
// instantiates the template alone in a TestWorld, shifts the runner's transform and compares how
// far each part went. The second goes through GameFixture: it writes a hand and a pan index into
// the record, calls Begin, and then compares the mount's children with the catalogue's templates.
// Each Equipped row gets a fixture of its own, and its indexes must be in the record before Begin.
TEST(RunnerRig, TheRunnerCarriesItsOwnPartsAndLeavesTheChainParentAndTheCamerasBehind) {
    TestWorld tw;
    GameObject* rig = TemplateLibrary::Instantiate(tw.world, "RunnerRig");
    ASSERT_NE(rig, nullptr);
    // The controller may sit below the rig's root, so it is searched for in the children, and its
    // own object is then taken as the runner.
    auto* pc = rig->GetComponentInChildren<PlayerController>();
    ASSERT_NE(pc, nullptr);
    GameObject& runner = pc->gameObject();
    EXPECT_EQ(runner.tag, TagsManager::player) << "items join the chain by meeting this tag";
    auto* box = runner.GetComponent<platform::Collider>();
    EXPECT_TRUE(box && box->isTrigger());
    auto* steer = runner.GetComponent<MyManualTranslate>();
    ASSERT_NE(steer, nullptr);
    ASSERT_NE(runner.GetComponent<TouchSteering>(), nullptr);
    EXPECT_EQ(runner.GetComponent<TouchSteering>()->steering, steer) << "a drag steers this runner";

    // These are fatal checks because the lines below dereference the fields; a null one ends the
    // test here instead of crashing it.
    ASSERT_TRUE(pc->handPanParent && pc->initialItemPos && pc->moneyBundle && pc->cashInHandValueTXT);
    ASSERT_TRUE(pc->parent && pc->unpickedParent && pc->followCamera && pc->distributionCamera && pc->moneyMeterCamera);
    EXPECT_NE(pc->parent->GetComponent<SeriesParent>(), nullptr);
    EXPECT_FALSE(pc->moneyBundle->activeSelf()) << "the bundle shows only on the money meter";
    EXPECT_EQ(pc->cashInHandValueTXT->text, "$0");
    for (platform::VirtualCamera* cam :
         {pc->followCamera.Get(), pc->distributionCamera.Get(), pc->moneyMeterCamera.Get()}) {
        SCOPED_TRACE(cam->gameObject().name);
        EXPECT_EQ(cam->follow, &runner.transform());
        EXPECT_EQ(cam->lookAt, &runner.transform());
        EXPECT_EQ(cam->gameObject().activeSelf(), cam == pc->followCamera.Get()) << "the run starts behind";
    }

    // One row for each part, with the expectation that it shares the runner's displacement or has
    // none.
    struct Part {
        const char* name;
        const Transform* transform;
        bool movesWithTheRunner;
    } parts[] = {
        {"the hand-and-pan mount", pc->handPanParent, true},
        {"the first chain slot", pc->initialItemPos, true},
        {"the money bundle", &pc->moneyBundle->transform(), true},
        {"the cash over the head", &pc->cashInHandValueTXT->gameObject().transform(), true},
        {"the chain parent", &pc->parent->transform(), false},
        {"the parent of items left behind", &pc->unpickedParent->transform(), false},
        {"the follow camera", &pc->followCamera->gameObject().transform(), false},
        {"the serving camera", &pc->distributionCamera->gameObject().transform(), false},
        {"the money meter camera", &pc->moneyMeterCamera->gameObject().transform(), false},
    };
    // The positions are stored before the move because the parts start in different places: only
    // the difference can be compared with one expected value.
    std::vector<Vector3> before;
    for (const Part& p : parts) before.push_back(p.transform->position());
    // Both x and z change, so a part that follows on one axis alone still fails.
    const Vector3 move(2.5f, 0.0f, 40.0f);
    runner.transform().SetPosition(runner.transform().position() + move);
    for (size_t i = 0; i < std::size(parts); ++i) {
        SCOPED_TRACE(parts[i].name);
        const Vector3 moved = parts[i].transform->position() - before[i];
        // The mount, for example, must have moved by 2.5 in x and 40 in z, while the chain parent
        // must show 0 and 0.
        const Vector3 expected = parts[i].movesWithTheRunner ? move : Vector3(0.0f);
        EXPECT_NEAR(moved.x, expected.x, 1e-4f);
        EXPECT_NEAR(moved.z, expected.z, 1e-4f);
    }
}

// The expected entries stand apart from the recorded ones because they differ in the fallback
// rows: hand 7 with pan 1 is worn as hand 0 with pan 1, so a bad index changes its own tool only.
struct Equipped {
    int hand, pan;          // in the record
    int wornHand, wornPan;  // catalogue entries on the mount
    const char* errorLine;  // logged when the record names an entry the catalogue lacks
};

TEST(RunnerRig, WearsTheRecordsHandAndPanOnItsMountAndTheFirstForAnIndexTheCatalogueLacks) {
    const Equipped cases[] = {
        {0, 0, 0, 0, nullptr},
        {1, 2, 1, 2, nullptr},
        {2, 1, 2, 1, nullptr},
        {7, 1, 0, 1, "The equipped hand 7 is not in the catalogue; using hand 0"},
        {1, -1, 1, 0, "The equipped pan -1 is not in the catalogue; using pan 0"},
    };
    for (const Equipped& c : cases) {
        SCOPED_TRACE(testing::Message() << "hand " << c.hand << ", pan " << c.pan);
        GameFixture f;  // one world at a time: the singletons are per run
        // The rows index up to entry 2, so each list needs at least three entries.
        ASSERT_GT(f.catalogue->inGameHands.size(), 2u);
        ASSERT_GT(f.catalogue->inGamePans.size(), 2u);
        f.data->gameDta.currentSelectedHand = c.hand;
        f.data->gameDta.currentPanSelected = c.pan;
        f.Begin();
        PlayerController& pc = *f.runner;
        ASSERT_TRUE(pc.hand && pc.pan);
        EXPECT_EQ(pc.hand->name, f.catalogue->inGameHands[c.wornHand].gameTemplate.name);
        EXPECT_EQ(pc.pan->name, f.catalogue->inGamePans[c.wornPan].gameTemplate.name);
        // The whole child list is compared, so the mount must hold the hand first, the pan second
        // and nothing else.
        const std::vector<Transform*>& mounted = pc.handPanParent->children();
        EXPECT_EQ(mounted, (std::vector<Transform*>{&pc.hand->transform(), &pc.pan->transform()}));
        EXPECT_TRUE(pc.pan->activeInHierarchy()) << "a pizza level carries the pan";
        if (c.errorLine) {
            EXPECT_TRUE(f.tw.LogContains(c.errorLine));
        } else {
            // A valid pair of indexes must not log an error of any kind, not just the fallback
            // line.
            for (const auto& line : f.tw.world.log.lines()) EXPECT_FALSE(line.error) << line.text;
        }
        EXPECT_EQ(f.data->gameDta.currentSelectedHand, c.hand) << "the record is left as it was";
    }
}

}  // namespace
