// The runner and its chain: joining, following, steering, the pop ripple, cash, and feedback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "game/runner/FoodItems.h"
#include "game/runner/MyManualTranslate.h"
#include "platform/Render.h"
#include "support/GameFixture.h"

using namespace snackline;
using testing_support::GameFixture;

namespace {

// Plays the runner in a simulated world frame by frame and reads back the chain, the cash, the pop
// counts and the recorded sounds and haptics. Begin brings the scene up, and Play stands for the
// start tap, before which steering and forward motion are held back. Many tests place pizzas at x
// = 3, off the runner's path, let a frame pass for the item's first run and then call MakeChild
// themselves, so that the order of joining is exact. The others put items at x = 0 and let real
// contacts do the joining. MakeChild is where the chain, the cash, the ripple and the pickup
// feedback meet.
Item* AddPizza(GameFixture& f, float x, float z) {
    return f.Place("PizzaItem", x, z)->GetComponent<Item>();
}

TEST(Chain, ItemsJoinOnceAndTakeTheirSlotsAheadOfTheHand) {
    GameFixture f;
    f.Begin();
    Item* a = AddPizza(f, 0, 6);
    Item* b = AddPizza(f, 0, 10);
    f.Play();
    // The runner covers about 10 units a second, so 1.5 s carries it roughly 15 units, past both
    // pizzas at z = 6 and z = 10.
    f.tw.StepSeconds(1.5);
    ASSERT_EQ(f.runner->chainCount(), 2);
    EXPECT_EQ(f.runner->seriesItems[0].Get(), a);
    EXPECT_EQ(a->transform().parent(), &f.runner->transform()) << "the first item sits at the hand";
    EXPECT_EQ(b->transform().parent(), &f.runner->parent->transform());
    EXPECT_EQ(b->index, 1);
    EXPECT_NEAR(b->transform().position().z - a->transform().position().z, 4.0f, 1e-3);
    EXPECT_EQ(f.Cash(), 2);
    EXPECT_EQ(f.tw.CountEvents("item_joined"), 2);
    // The item is already in the chain, so this second call must neither give it another slot nor
    // count its worth again.
    f.runner->MakeChild(a);
    EXPECT_EQ(f.runner->chainCount(), 2) << "a second contact of the same item is ignored";
}

TEST(Chain, WorthOnPickup) {
    GameFixture f;
    f.Begin();
    Item* preset = AddPizza(f, 3, 50);
    // Set before the first frame and before joining: a worth that is already there must survive
    // both.
    preset->worth = 3;
    Item* plain = AddPizza(f, 3, 54);
    Item* burnt = AddPizza(f, 3, 58);
    f.tw.Step();
    burnt->isBurnt = true;
    f.runner->MakeChild(preset);
    f.runner->MakeChild(plain);
    f.runner->MakeChild(burnt);
    EXPECT_EQ(preset->worth, 3);
    EXPECT_EQ(plain->worth, 1);
    EXPECT_EQ(burnt->worth, 0);
    // 3 + 1 + 0 = 4: the preset worth is kept, the plain item becomes worth 1 on joining, and the
    // burnt one stays at 0.
    EXPECT_EQ(f.Cash(), 4);
}

TEST(Chain, AFreeItemTouchingOnlyTheFirstChainItemDoesNotJoin) {
    GameFixture f;
    f.Begin();
    Item* first = AddPizza(f, 3, 50);
    f.tw.Step();
    f.runner->MakeChild(first);
    Item* free = AddPizza(f, 3, 60);
    f.tw.Step();
    // The first item hangs from the runner itself and not from the chain parent, and the parent of
    // the touched item decides whether a free item may join.
    free->OnTriggerEnter(*first->GetComponent<platform::Collider>());
    EXPECT_EQ(f.runner->chainCount(), 1);
    Item* second = AddPizza(f, 3, 70);
    f.tw.Step();
    // The second item goes under the chain parent, so the same contact that failed above now
    // succeeds. The count becomes 3: first, second and free.
    f.runner->MakeChild(second);
    free->OnTriggerEnter(*second->GetComponent<platform::Collider>());
    EXPECT_EQ(f.runner->chainCount(), 3) << "a chain item held by the chain parent makes it join";
}

TEST(Chain, FollowRatesShrinkAlongTheChainAndClampAtOne) {
    GameFixture f;
    f.Begin();
    // Eleven items are needed so that index 10, the last one in the rate table, exists.
    for (int i = 0; i < 11; ++i) {
        Item* it = AddPizza(f, 3, 100.0f + 3 * i);
        f.tw.Step();
        f.runner->MakeChild(it);
    }
    f.runner->MoveChilds();
    // The expected rates fit 1 + 10 / i: 1 + 10 / 1 = 11, 1 + 10 / 2 = 6, 1 + 10 / 5 = 3 and 1 +
    // 10 / 10 = 2. Item 0 is left out because it hangs from the runner.
    const std::pair<int, float> rates[] = {{1, 11.0f}, {2, 6.0f}, {5, 3.0f}, {10, 2.0f}};
    for (auto [i, rate] : rates) EXPECT_FLOAT_EQ(f.runner->seriesItems[i]->speedFollow, rate) << i;
    // With a frame of 0.2 s item 1's fraction (11 × 0.2) clamps to 1: it lands on the runner's x at once.
    platform::Vector3 p = f.runner->transform().localPosition();
    p.x = 2.0f;
    f.runner->transform().SetLocalPosition(p);
    f.tw.dt = 0.2f;
    f.tw.world.Step(0.2f);
    f.runner->MoveChilds();
    EXPECT_FLOAT_EQ(f.runner->seriesItems[1]->transform().localPosition().x, 2.0f);
    // Item 10 moves by a fraction of 2 × 0.2 = 0.4 of the remaining gap, so it closes in on 2
    // without reaching it.
    EXPECT_LT(f.runner->seriesItems[10]->transform().localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(f.runner->seriesItems[0]->transform().position().x, 2.0f) << "item 0 follows exactly";
}

TEST(Steering, DampingAppliesAFractionEachFrameAndNegativeAppliesAll) {
    GameFixture f;
    f.Begin();
    MyManualTranslate* steer = f.runner->GetComponent<MyManualTranslate>();
    f.Play();
    const float x0 = f.runner->transform().position().x;
    steer->TranslateA(1.0f);
    f.tw.Step();
    // A damping of 10 over a frame of 1/60 s leaves exp(-10/60), about 0.846, of the request, so
    // the first frame moves about 0.154 of the 1.0 asked for.
    EXPECT_NEAR(f.runner->transform().position().x - x0, 1.0f - std::exp(-10.0f / 60.0f), 1e-4);
    steer->damping = -1;
    steer->TranslateA(1.0f);
    f.tw.Step();
    // Nothing may remain, although most of the first request was still waiting when the second one
    // came in.
    EXPECT_NEAR(steer->remainingDelta.x, 0.0f, 1e-6);
}

TEST(Steering, RequestsWhileDisabledWaitAndDragsKeepTheRunnerOnTheTrack) {
    GameFixture f;
    f.Begin();
    MyManualTranslate* steer = f.runner->GetComponent<MyManualTranslate>();
    ASSERT_FALSE(steer->enabled()) << "no steering before the start tap";
    // Asked for while the component is disabled: the request is kept and carried out after Play,
    // not dropped.
    steer->TranslateA(0.5f);
    f.tw.Step(5);
    EXPECT_FLOAT_EQ(f.runner->transform().position().x, 0.0f);
    f.Play();
    // After 60 damped frames about exp(-10) of the 0.5 is left, far below the tolerance of 1e-3.
    f.tw.Step(60);
    EXPECT_NEAR(f.runner->transform().position().x, 0.5f, 1e-3);
    // A long drag to the right: one screen width is about one track width, and the edge holds.
    f.tw.backend.Pointer(platform::PointerAction::Down, {100, 1500});
    f.tw.Step();
    // Thirty moves of 40 pixels make a drag of 1200 pixels, enough to push the runner against the
    // edge.
    for (int i = 0; i < 30; ++i) {
        f.tw.backend.Pointer(platform::PointerAction::Move, {100.0f + 40.0f * (i + 1), 1500});
        f.tw.Step();
    }
    // Damping spreads the drag over later frames, so the position is read only after it has
    // settled. The two bounds then show that the runner came to the edge and did not pass it.
    f.tw.Step(120);
    EXPECT_LE(f.runner->transform().position().x, 3.4f + 1e-3);
    EXPECT_GT(f.runner->transform().position().x, 3.3f);
}

TEST(Ripple, EachPickupPopsEveryItemFromTheNewestBackToTheHand) {
    GameFixture f;
    f.Begin();
    std::vector<Item*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(AddPizza(f, 3, 100.0f + 3 * i));
    }
    f.tw.Step();
    for (Item* it : items) {
        f.runner->MakeChild(it);
        f.tw.Step(2);  // three pickups within 100 ms
    }
    // Longer than the last ripple, whose third pop comes 100 ms after its pickup.
    f.tw.StepSeconds(0.5);
    // Ripples of 1, 2 and 3 items: item 0 pops three times, item 1 twice, item 2 once.
    EXPECT_EQ(items[0]->tweenAnimation->restarts(), 3);
    EXPECT_EQ(items[1]->tweenAnimation->restarts(), 2);
    EXPECT_EQ(items[2]->tweenAnimation->restarts(), 1);
}

// One pick-up at the end of a chain of twelve, at a given frame rate.
class RippleCadence : public testing::TestWithParam<int> {};

TEST_P(RippleCadence, PopsOneItemEvery50MsFromTheNewestBackToTheHand) {
    GameFixture f;
    // Set before Begin so that the whole run, including the setup, uses the tested frame length.
    f.tw.dt = 1.0f / static_cast<float>(GetParam());
    f.Begin();
    constexpr int kItems = 12;
    std::vector<Item*> items;
    for (int i = 0; i < kItems; ++i) items.push_back(AddPizza(f, 3, 100.0f + 3 * i));
    f.tw.Step();
    for (int i = 0; i < kItems - 1; ++i) f.runner->MakeChild(items[i]);
    f.tw.StepSeconds(1.0);  // the ripples of those pick-ups are over
    // The earlier pickups have already popped these items, so only a rise above this baseline
    // belongs to the last pickup.
    std::vector<int> before;
    for (Item* it : items) before.push_back(it->tweenAnimation->restarts());
    const double t0 = f.tw.world.time.realtimeSinceStartup;
    f.runner->MakeChild(items[kItems - 1]);
    // -1 marks an item that has not popped. If it never does, the lower bound below fails.
    std::vector<double> poppedAt(kItems, -1);
    // Two seconds of frames, well past the last pop at 11 × 50 = 550 ms. The check comes before
    // the step so that a pop in the pickup's own frame is recorded at time 0.
    for (int frame = 0; frame < 2 * GetParam(); ++frame) {
        for (int i = 0; i < kItems; ++i)
            if (poppedAt[i] < 0 && items[i]->tweenAnimation->restarts() > before[i])
                poppedAt[i] = f.tw.world.time.realtimeSinceStartup - t0;
        f.tw.Step();
    }
    // Pop j (of item 11 - j) comes in the first frame that reaches j × 50 ms after the pick-up.
    for (int j = 0; j < kItems; ++j) {
        const double at = poppedAt[kItems - 1 - j];
        // At 30 fps frames fall at 33.3 and 66.7 ms, so pop 1, due at 50 ms, is seen at 66.7,
        // inside 50 to 83.3. The due time counts from the pickup: waiting 50 ms anew after each
        // pop would take two frames every time and put pop 11 at 733 ms instead of 567.
        EXPECT_GE(at, j * 0.05 - 1e-6) << "pop " << j;
        EXPECT_LT(at, j * 0.05 + f.tw.dt - 1e-6) << "pop " << j;
    }
}

// 50 ms is 1.5 frames at 30 fps, 3 at 60 and 7.2 at 144, so both whole and broken frame counts are
// covered.
INSTANTIATE_TEST_SUITE_P(Ripple, RippleCadence, testing::Values(30, 60, 144),
                         [](const testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "Fps"; });

TEST(Cash, NeverBelowZeroAndTheMinusTextShowsWhatWasLost) {
    GameFixture f;
    f.BuildUi();
    f.Begin();
    f.runner->SetCashInHand(2, false);
    f.runner->SetCashInHand(5, true);
    EXPECT_EQ(f.Cash(), 0);
    EXPECT_EQ(f.runner->cashInHandValueTXT->text, "$0");
    EXPECT_EQ(f.ui->controls().minusDollar_txt->text, " -2");
    f.runner->SetCashInHand(7, false);
    EXPECT_EQ(f.runner->cashInHandValueTXT->text, "$7");
}

TEST(Cash, HeldAtTheLargestCount) {
    GameFixture f;
    f.Begin();
    f.runner->SetCashInHand(std::numeric_limits<int32_t>::max() - 3, false);
    // The plain sum would pass the 32-bit limit by 4, so the count has to be held before it wraps
    // to a negative number.
    f.runner->SetCashInHand(7, false);
    EXPECT_EQ(f.Cash(), std::numeric_limits<int32_t>::max());
}

TEST(Feedback, PickupPlaysTheBlipAndTheLightHaptic) {
    GameFixture f;
    f.Begin();
    Item* it = AddPizza(f, 3, 100);
    f.tw.Step();
    f.runner->MakeChild(it);
    ASSERT_FALSE(f.tw.backend.played.empty());
    EXPECT_EQ(f.tw.backend.played.back().clip, "itemPickupClip");
    EXPECT_EQ(f.tw.backend.played.back().player, "sfxSource");
    EXPECT_EQ(f.tw.backend.haptics.back(), platform::HapticPreset::LightImpact);
}

TEST(Feedback, SoundOffIsSilentButVibrationStillFires) {
    GameFixture f;
    f.Begin();
    f.data->gameDta.sound = false;
    const uint64_t sounds = f.tw.backend.played.total();
    f.audio->PlayUISingle(f.audio->buttonClick);
    EXPECT_EQ(f.tw.backend.played.total(), sounds);
    EXPECT_EQ(f.tw.backend.haptics.back(), platform::HapticPreset::SoftImpact);
    // Vibration has its own switch: with both off, the same call leaves the haptics count
    // unchanged as well.
    f.data->gameDta.vibration = false;
    const uint64_t haptics = f.tw.backend.haptics.total();
    f.audio->PlayUISingle(f.audio->buttonClick);
    EXPECT_EQ(f.tw.backend.haptics.total(), haptics);
}

TEST(Feedback, AOneShotReplacesAnotherOnTheSamePlayerButNotOnOthers) {
    GameFixture f;
    f.Begin();
    f.audio->PlaySfxSingle(f.audio->punchClip);
    // No frame passes between these calls, so the second clip takes over sfxSource while the first
    // would still be playing.
    f.audio->PlaySfxSingle(f.audio->fryClip);
    f.audio->PlayVOSingle(f.audio->soldClip);
    EXPECT_EQ(f.audio->sfxSource->clip->name, "fryClip");
    EXPECT_TRUE(f.audio->sfxSource->isPlaying());
    EXPECT_TRUE(f.audio->voSource->isPlaying());
}

TEST(Feedback, MusicOffKeepsPlayingMusicUntilStopped) {
    GameFixture f;
    f.Begin();
    EXPECT_EQ(f.audio->musicSource->clip->name, "titleClip") << "the scene start plays the title music";
    f.data->gameDta.music = false;
    // With music switched off the request is ignored, and the title music is neither replaced nor
    // stopped. Stopping works regardless of the setting.
    f.audio->PlayMusic(f.audio->gamePlayClip, true);
    EXPECT_EQ(f.audio->musicSource->clip->name, "titleClip");
    EXPECT_TRUE(f.audio->musicSource->isPlaying());
    f.audio->StopBackgroundMusic();
    EXPECT_FALSE(f.audio->musicSource->isPlaying());
}

TEST(SetUp, CoffeeLevelsCarryNoPanAndTheEquippedToolsAreBuilt) {
    {
        GameFixture pizza;  // one world at a time: the singletons are per run
        pizza.Begin();
        ASSERT_NE(pizza.runner->hand, nullptr);
        ASSERT_NE(pizza.runner->pan, nullptr);
        EXPECT_EQ(pizza.runner->hand->name, "HandClassic");
        EXPECT_TRUE(pizza.runner->pan->activeSelf());
    }
    GameFixture coffee(ItemType::COFFEE);
    coffee.Begin();
    // The pan object still exists for coffee and is merely inactive, so code may reach it without
    // a null check here.
    EXPECT_FALSE(coffee.runner->pan->activeSelf());
}

// The world box of every drawn part under t, but none of `skip`'s.
void PartBoxes(const platform::Transform& t, const platform::GameObject* skip,
               std::vector<std::pair<platform::Vector3, platform::Vector3>>& out) {
    const platform::GameObject& go = t.gameObject();
    if (&go == skip || !go.activeInHierarchy()) return;
    if (go.GetComponent<platform::MeshRenderer>()) {
        const glm::mat4 m = t.localToWorldMatrix();
        platform::Vector3 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 8; ++i) {
            const platform::Vector3 p(
                m * glm::vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        out.push_back({lo, hi});
    }
    for (const platform::Transform* c : t.children()) PartBoxes(*c, skip, out);
}

// Whether the segment from a to b passes through the box (slab test).
bool Crosses(platform::Vector3 a, platform::Vector3 b, const std::pair<platform::Vector3, platform::Vector3>& box) {
    float t0 = 0.0f, t1 = 1.0f;
    for (int k = 0; k < 3; ++k) {
        const float d = b[k] - a[k];
        if (std::abs(d) < 1e-6f) {
            if (a[k] < box.first[k] || a[k] > box.second[k]) return false;
            continue;
        }
        float n = (box.first[k] - a[k]) / d, f = (box.second[k] - a[k]) / d;
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
        if (t0 > t1) return false;
    }
    return true;
}

TEST(SetUp, EveryEquippedHandIsTheOneOnTheChefAndTheFollowCameraSeesIt) {
    const size_t hands = GameFixture().catalogue->inGameHands.size();
    ASSERT_GE(hands, 2u);
    for (size_t i = 0; i < hands; ++i) {
        SCOPED_TRACE(i);
        GameFixture f;  // one world at a time: the singletons are per run
        f.data->gameDta.currentSelectedHand = static_cast<int32_t>(i);
        f.Begin();
        f.tw.Step();
        platform::GameObject* hand = f.runner->hand;
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(hand->name, f.catalogue->inGameHands[i].gameTemplate.name);
        EXPECT_TRUE(hand->activeInHierarchy());
        // Nothing of the chef or the pan stands between the follow camera and the palm.
        const platform::GameObject* palm = nullptr;
        for (const platform::Transform* c : hand->transform().children())
            if (c->gameObject().name == "Palm") palm = &c->gameObject();
        ASSERT_NE(palm, nullptr);
        const platform::Vector3 eye = f.tw.world.cameras.position;
        const platform::Vector3 at = palm->transform().position();
        std::vector<std::pair<platform::Vector3, platform::Vector3>> boxes;
        PartBoxes(f.runner->transform(), hand, boxes);
        ASSERT_GT(boxes.size(), 5u);
        for (const auto& box : boxes) EXPECT_FALSE(Crosses(eye, at, box)) << "a part hides the hand";
    }
}

TEST(SetUp, NoForwardMotionBeforeTheStartTap) {
    GameFixture f;
    f.Begin();
    f.tw.Step(30);
    EXPECT_FLOAT_EQ(f.runner->transform().position().z, 0.0f);
    f.Play();
    f.tw.StepSeconds(1.0);
    // 10 units in one second; the tolerance of 0.2 leaves room for about one frame of travel, 10 /
    // 60 = 0.17.
    EXPECT_NEAR(f.runner->transform().position().z, 10.0f, 0.2f);
}

}  // namespace
