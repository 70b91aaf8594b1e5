// Hurdles acting on the chain, the level end, serving and the money meter.
#include <gtest/gtest.h>

#include <limits>

#include "game/core/CourseGeometry.h"
#include "game/runner/FoodItems.h"
#include "game/runner/Hurdles.h"
#include "game/runner/MyManualTranslate.h"
#include "support/GameFixture.h"

using namespace snackline;
using testing_support::GameFixture;

namespace {

// A chain of items with the given worths, far from anything on the track.
struct ChainBench {
    GameFixture f;
    std::vector<Item*> items;
    explicit ChainBench(std::vector<int> worths) {
        // Comes before Begin, as in the other tests that read the interface; the hurdle cases need
        // its minus text.
        f.BuildUi();
        f.Begin();
        for (size_t i = 0; i < worths.size(); ++i)
            items.push_back(f.Place("PizzaItem", 3, 200.0f + 3 * i)->GetComponent<Item>());
        f.tw.Step();
        for (size_t i = 0; i < worths.size(); ++i) {
            // Set before MakeChild, which keeps a worth already there and adds it to the cash: {1,
            // 2, 3, 4, 5} starts with $15. A plain item left without one would join at 1.
            items[i]->worth = worths[i];
            f.runner->MakeChild(items[i]);
        }
    }
    // Gives the present chain as plain pointers in slot order. The items list keeps the original
    // order, so comparing the two shows who is left.
    std::vector<Item*> Chain() const {
        std::vector<Item*> out;
        for (auto& r : f.runner->seriesItems) out.push_back(r.Get());
        return out;
    }
    platform::Collider* Trigger(platform::GameObject* hurdle) {
        return hurdle->transform().Find("Trigger")->gameObject().GetComponent<platform::Collider>();
    }
};

TEST(Hurdles, BreakSeriesInTheMiddleKnocksBackDropsTheTailAndDestroysTheHitItem) {
    ChainBench b({1, 2, 3, 4, 5});
    // Play comes first so that there is forward motion for the hit to interrupt.
    b.f.Play();
    b.f.tw.Step();
    // Taken before the break, since the throw is measured from where each item sat in the chain.
    const platform::Vector3 before3 = b.items[3]->transform().position();
    const platform::Vector3 before4 = b.items[4]->transform().position();
    const float z0 = b.f.runner->transform().position().z;
    // Cuts at index 2: item 2 is destroyed, items 3 and 4 fall off ahead, and 15 - (5 + 4 + 3) = 3
    // stays in the cash.
    b.f.runner->BreakSeries(2);
    EXPECT_EQ(b.Chain(), (std::vector<Item*>{b.items[0], b.items[1]}));
    EXPECT_EQ(b.f.Cash(), 1 + 2) << "the worths of items 4, 3 and 2 left the cash";
    EXPECT_FALSE(b.f.runner->moveForward);
    // This reference turns empty when the object is destroyed, while the raw pointer in items[2]
    // would dangle, so the item must not be used after the wait.
    platform::Ref<platform::GameObject> hit = &b.items[2]->gameObject();
    b.f.tw.StepSeconds(0.5);
    EXPECT_FALSE(hit) << "the hit item is destroyed";
    EXPECT_NEAR(b.f.runner->transform().position().z, z0 - 4.0f, 0.2f) << "knocked back by collisionRevert";
    // Two more frames carry the run safely past the 0.5 s mark, where rounding could leave the
    // last frame just short.
    b.f.tw.Step(2);
    EXPECT_TRUE(b.f.runner->moveForward) << "forward motion is back after 0.5 s";
    // Rank 1 (item 4) lands 4 units ahead of where it fell off, rank 2 (item 3) 8 units.
    EXPECT_NEAR(b.items[4]->transform().position().z - before4.z, 4.0f, 0.3f);
    EXPECT_NEAR(b.items[3]->transform().position().z - before3.z, 8.0f, 0.3f);
    const float x = b.items[4]->transform().position().x;
    // The landing x is not fixed in advance, so the test asks only for a whole number within -3 to
    // 3.
    EXPECT_EQ(x, std::round(x));
    EXPECT_GE(x, -3.0f);
    EXPECT_LE(x, 3.0f);
    EXPECT_EQ(b.items[4]->transform().parent(), nullptr) << "fallen items lie free on the track";
}

struct HurdleCase {
    const char* name;
    std::vector<int> worths;
    // Runs against a bench whose chain is already built; the checks follow at once, without
    // stepping a frame.
    std::function<void(ChainBench&)> hit;
    std::vector<int> remaining;  // chain positions of the items still in the chain
    int cash;
    // Compared with the opposite of moveForward, which the hit clears while the runner is thrown
    // back.
    bool knockBack;
    const char* minus;  // the floating minus text: the whole loss of the hit
};

void PrintTo(const HurdleCase& c, std::ostream* os) {
    *os << c.name;
}

class HurdleTable : public testing::TestWithParam<HurdleCase> {};

TEST_P(HurdleTable, Outcome) {
    const HurdleCase& c = GetParam();
    ChainBench b(c.worths);
    c.hit(b);
    std::vector<Item*> expected;
    for (int i : c.remaining) expected.push_back(b.items[i]);
    EXPECT_EQ(b.Chain(), expected);
    EXPECT_EQ(b.f.Cash(), c.cash);
    EXPECT_EQ(!b.f.runner->moveForward, c.knockBack);
    EXPECT_EQ(b.f.ui->controls().minusDollar_txt->text, c.minus);
}

TakeawayHurdle* Figure(ChainBench& b) {
    // Placed at x = -3 and z = 400, away from the chain, so that only the explicit call brings the
    // two together.
    return b.f.Place("TakeAwayHurdle", -3, 400)
        ->transform()
        .Find("Trigger")
        ->gameObject()
        .GetComponent<TakeawayHurdle>();
}

// BreakInTheMiddle loses 3 + 4 + 5 = 12 of 15 and keeps 3. In TakeOneOfFour the items after the
// taken one cost 3 + 4 = 7, while the taken item's own 2 stays in the cash, giving 1 + 2; an only
// item taken does cost its worth, 3. An index past the end changes nothing. DestroyHurdle removes
// an item only when it is the last: index 3 of four costs 4, index 1 costs nothing and the chain
// stays whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, HurdleTable,
    testing::Values(
        HurdleCase{"BreakAtTheLast",
                   {1, 1, 1, 1, 1},
                   [](ChainBench& b) { b.f.runner->BreakSeries(4); },
                   {0, 1, 2, 3},
                   4,
                   true,
                   " -1"},
        HurdleCase{"BreakInTheMiddle",
                   {1, 2, 3, 4, 5},
                   [](ChainBench& b) { b.f.runner->BreakSeries(2); },
                   {0, 1},
                   3,
                   true,
                   " -12"},
        HurdleCase{"BreakPastTheEnd", {1, 1}, [](ChainBench& b) { b.f.runner->BreakSeries(5); }, {0, 1}, 2, false, ""},
        HurdleCase{"TakeTheOnlyItem",
                   {3},
                   [](ChainBench& b) { b.f.runner->TakeAwayHurdle(0, Figure(b)); },
                   {},
                   0,
                   false,
                   " -3"},
        HurdleCase{"TakeOneOfFour",
                   {1, 2, 3, 4},
                   [](ChainBench& b) { b.f.runner->TakeAwayHurdle(1, Figure(b)); },
                   {0},
                   1 + 2,
                   true,
                   " -7"},
        HurdleCase{"DestroyTheLast",
                   {1, 2, 3, 4},
                   [](ChainBench& b) { b.f.runner->DestroyHurdle(3); },
                   {0, 1, 2},
                   6,
                   false,
                   " -4"},
        HurdleCase{"DestroyNotTheLast",
                   {1, 2, 3, 4},
                   [](ChainBench& b) { b.f.runner->DestroyHurdle(1); },
                   {0, 1, 2, 3},
                   10,
                   false,
                   ""}),
    [](const testing::TestParamInfo<HurdleCase>& i) { return i.param.name; });

TEST(Hurdles, TakeAwayHoldsTheItemPlaysEatAndIsSpent) {
    ChainBench b({3});
    platform::GameObject* hurdle = b.f.Place("TakeAwayHurdle", -3, 400);
    auto* figure = hurdle->transform().Find("Trigger")->gameObject().GetComponent<TakeawayHurdle>();
    b.f.runner->TakeAwayHurdle(0, figure);
    EXPECT_EQ(b.items[0]->transform().parent(), figure->handTransform);
    EXPECT_EQ(figure->policeMan->GetComponent<platform::Animator>()->triggerCount("Eat"), 1);
    // With the collider off no further contact reaches the figure, so it cannot take a second
    // item.
    EXPECT_FALSE(figure->GetComponent<platform::Collider>()->enabled()) << "takes once";
    EXPECT_EQ(b.f.tw.backend.haptics.back(), platform::HapticPreset::MediumImpact);
}

TEST(Hurdles, DestroyOfANonLastItemOnlyPlaysSoundAndVibration) {
    ChainBench b({1, 1, 1, 1});
    // The pickups of the bench have already played sounds, so the test counts from here.
    const uint64_t sounds = b.f.tw.backend.played.total();
    b.f.runner->DestroyHurdle(1);
    ASSERT_EQ(b.f.tw.backend.played.total(), sounds + 1);
    EXPECT_EQ(b.f.tw.backend.played.back().clip, "fellDownClip");
    EXPECT_EQ(b.f.runner->chainCount(), 4);
}

TEST(Hurdles, SellingAChainPaysTheLastItemFirstEachTime) {
    ChainBench b({1, 5, 9});
    platform::GameObject* booth = b.f.Place("SellHurdle", -3, 400);
    auto* sell = booth->transform().Find("Trigger")->gameObject().GetComponent<SellHurdle>();
    const int coins0 = b.f.data->gameDta.coins;
    std::vector<int> coins, cash;
    for (int i = 0; i < 3; ++i) {
        b.f.runner->SelllHurdle(sell);
        coins.push_back(b.f.data->gameDta.coins - coins0);
        cash.push_back(b.f.Cash());
    }
    EXPECT_EQ(coins, (std::vector<int>{9, 14, 15}));
    EXPECT_EQ(cash, (std::vector<int>{6, 1, 0}));
    EXPECT_EQ(sell->buffParticles->playCount(), 3);
    b.f.runner->SelllHurdle(sell);  // empty chain: nothing
    EXPECT_EQ(b.f.data->gameDta.coins - coins0, 15);
    EXPECT_EQ(b.f.tw.CountEvents("coins"), 3) << "one coins event a sale";
}

TEST(Hurdles, SellingAtTheLargestCoinCountHoldsIt) {
    ChainBench b({9});
    platform::GameObject* booth = b.f.Place("SellHurdle", -3, 400);
    auto* sell = booth->transform().Find("Trigger")->gameObject().GetComponent<SellHurdle>();
    // One below the limit, so a sale of 9 would overflow a plain 32-bit sum; the count is held at
    // the maximum instead.
    b.f.data->gameDta.coins = std::numeric_limits<int32_t>::max() - 1;
    b.f.runner->SelllHurdle(sell);
    EXPECT_EQ(b.f.data->gameDta.coins, std::numeric_limits<int32_t>::max());
}

TEST(Hurdles, HammerFlashesCrushedWhenAnItemPasses) {
    ChainBench b({1});
    platform::GameObject* press = b.f.Place("HammerHurdle", -3, 400);
    auto* hammer = press->transform().Find("Trigger")->gameObject().GetComponent<HammerHurdle>();
    // Here the hurdle gets the item's collider, the other way round from the gates, where the item
    // gets the gate's.
    hammer->OnTriggerEnter(*b.items[0]->GetComponent<platform::Collider>());
    EXPECT_TRUE(b.f.tw.LogContains("Came Here"));
    EXPECT_TRUE(hammer->crushedPNG->activeSelf());
    // The flash is a timed one, and by 0.55 s the picture is hidden again.
    b.f.tw.StepSeconds(0.55);
    EXPECT_FALSE(hammer->crushedPNG->activeSelf());
}

TEST(Hurdles, AChainRunningIntoAWallThroughContacts) {
    GameFixture f;
    f.Begin();
    for (int i = 0; i < 4; ++i) f.Place("PizzaItem", 0, 6.0f + 3 * i);
    f.Place("BreakSeriesHurdle", 0, 60);
    f.Play();
    // About 20 units of travel collect the four pizzas at z = 6 to 15 while the wall at z = 60 is
    // still well ahead.
    f.tw.StepSeconds(2.0);
    ASSERT_EQ(f.runner->chainCount(), 4);
    f.tw.StepSeconds(4.0);
    // Which item meets the wall is left to the contacts, so the test asks only that some were lost
    // and at least one hurdle event was logged.
    EXPECT_LT(f.runner->chainCount(), 4);
    EXPECT_GE(f.tw.CountEvents("hurdle"), 1);
}

TEST(Hurdles, ASellBoothPassedThroughRealContactsPaysExactlyTheSaleIntoTheCoins) {
    GameFixture f;
    f.BuildUi();
    f.Begin();
    const int worths[] = {1, 5, 9};
    for (int i = 0; i < 3; ++i) f.Place("PizzaItem", 0, 8.0f + 3 * i)->GetComponent<Item>()->worth = worths[i];
    f.Place("SellHurdle", 0, 60);
    const int coins0 = f.data->gameDta.coins;
    f.Play();
    f.tw.StepSeconds(2.0);
    ASSERT_EQ(f.runner->chainCount(), 3);
    ASSERT_EQ(f.Cash(), 15);
    f.tw.StepSeconds(4.0);
    EXPECT_EQ(f.runner->chainCount(), 0) << "every item went through the booth";
    EXPECT_EQ(f.Cash(), 0);
    EXPECT_EQ(f.data->gameDta.coins, coins0 + 15) << "the record gains exactly the sale";
    EXPECT_EQ(f.ui->controls().coinsValue_txt->text, std::to_string(coins0 + 15)) << "and the counter shows it";
    std::vector<int> recorded;  // the record's coins after each sale, from the events
    for (const std::string& line : f.tw.world.events.lines())
        if (line.find("\"type\":\"coins\"") != std::string::npos)
            recorded.push_back(std::stoi(line.substr(line.rfind(':') + 1)) - coins0);
    EXPECT_EQ(recorded, (std::vector<int>{9, 14, 15})) << "the last item is sold first";
}

TEST(Hurdles, AKnockedOffItemCollectedAgainKeepsItsWorth) {
    GameFixture f;
    f.Begin();
    const int worths[] = {1, 3, 6, 8};
    std::vector<Item*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(f.Place("PizzaItem", 0, 8.0f + 3 * i)->GetComponent<Item>());
        items.back()->worth = worths[i];
    }
    f.Play();
    f.tw.StepSeconds(2.0);
    ASSERT_EQ(f.runner->chainCount(), 4);
    // Of 1 + 3 + 6 + 8 = 18 the break takes 8 + 6 + 3 and leaves 1. Items 2 and 3 can be collected
    // again, item 1 cannot.
    f.runner->BreakSeries(1);  // items 3 and 2 fall off ahead, item 1 is gone
    ASSERT_EQ(f.Cash(), 1);
    // Steer onto each fallen item in turn, as a player would.
    for (int frame = 0; frame < 300 && f.runner->chainCount() < 3; ++frame) {
        // Aims at the first of the two that is not in the chain yet and leaves the other for
        // later. The limit of 300 frames ends the search if one is never reached.
        for (Item* fallen : {items[2], items[3]})
            if (!f.runner->Contains(fallen)) {
                {
                    // Moves the runner sideways directly instead of through steering, so no
                    // damping delays it; y and z are kept.
                    platform::Vector3 p = f.runner->transform().localPosition();
                    p.x = fallen->transform().position().x;
                    f.runner->transform().SetLocalPosition(p);
                }
                break;
            }
        f.tw.Step();
    }
    ASSERT_EQ(f.runner->chainCount(), 3);
    EXPECT_EQ(items[2]->worth, 6);
    EXPECT_EQ(items[3]->worth, 8);
    // The worths come back unchanged, so the cash is 15, short of the first 18 by exactly the
    // destroyed item's 3.
    EXPECT_EQ(f.Cash(), 1 + 6 + 8);
}

// ---------------------------------------------------------------- level end

struct EndBench : ChainBench {
    EndLevel* end = nullptr;
    // Starts from a full chain and then adds a level end with the given number of plates, two
    // burnt spots and ten meter tiles.
    EndBench(std::vector<int> worths, int plates) : ChainBench(std::move(worths)) {
        TemplateParams p;
        p.numbers["plates"] = static_cast<float>(plates);
        p.numbers["burntSpots"] = 2;
        p.numbers["tiles"] = 10;
        f.tw.world.BeginBuild();
        // Built under the game's level parent between BeginBuild and EndBuild, and moved to its
        // place before the build is closed.
        platform::GameObject* zone =
            TemplateLibrary::Find("LevelEnd")->build(f.tw.world, &f.game->levelParent->transform(), p);
        zone->transform().SetLocalPosition({0, 0, 600});
        f.tw.world.EndBuild();
        // The EndLevel component sits on the EndTrigger child, not on the root of the zone.
        end = zone->transform().Find("EndTrigger")->gameObject().GetComponent<EndLevel>();
    }
};

TEST(LevelEnd, EnteringSwitchesCamerasOnceStopsSteeringAndCentres) {
    EndBench b({1, 1}, 4);
    b.f.Play();
    {
        platform::Vector3 p = b.f.runner->transform().localPosition();
        // Off centre on purpose, so that the check for x = 0 at the end proves a real movement.
        p.x = 2.0f;
        b.f.runner->transform().SetLocalPosition(p);
    }
    const size_t tweens = b.f.tw.world.tweens.ActiveCount();
    // A chain item enters first and the runner right after it, as happens when the chain leads.
    // The second entry must not start another centring, hence exactly one more tween.
    b.items[1]->OnTriggerEnter(*b.end->GetComponent<platform::Collider>());
    b.f.runner->OnTriggerEnter(*b.end->GetComponent<platform::Collider>());
    EXPECT_TRUE(b.f.runner->endCentered);
    EXPECT_FALSE(b.f.runner->followCamera->gameObject().activeSelf());
    EXPECT_TRUE(b.f.runner->distributionCamera->gameObject().activeSelf());
    EXPECT_FALSE(b.f.runner->manualTranslate->enabled());
    EXPECT_EQ(b.f.runner->platesPositions.size(), 4u);
    EXPECT_EQ(b.f.runner->speedForward, course::kServingSpeed) << "the ending runs at the serving pace";
    EXPECT_EQ(b.f.tw.world.tweens.ActiveCount(), tweens + 1) << "the runner centres once";
    // The centring tween is over within 0.35 s.
    b.f.tw.StepSeconds(0.35);
    EXPECT_NEAR(b.f.runner->transform().position().x, 0.0f, 1e-4);
}

TEST(LevelEnd, PlatesAreReusedAndBurntItemsGoToTheBinSilently) {
    EndBench b({1, 1, 1, 1, 1, 1, 1}, 4);
    b.f.runner->EndLevel(b.end);
    // Burnt after it joined, so its worth of 1 is part of the $7 that serving leaves untouched.
    b.items[3]->isBurnt = true;
    std::vector<int> plates;
    for (Item* it : b.items) {
        const uint64_t sounds = b.f.tw.backend.played.total();
        b.f.runner->DisperseItem(it);
        const bool sound = b.f.tw.backend.played.total() > sounds;
        EXPECT_EQ(sound, !it->isBurnt);
        // plateIndex has already moved on, so the plate just used is one less. It stands at 4
        // after the last plate and wraps only at the next serving, which gives 0, 1, 2, 3, 0, 1.
        // The burnt item uses no plate.
        if (!it->isBurnt) plates.push_back(b.f.runner->plateIndex - 1);
    }
    EXPECT_EQ(plates, (std::vector<int>{0, 1, 2, 3, 0, 1})) << "six unburnt items on four plates";
    EXPECT_EQ(b.f.runner->chainCount(), 0);
    EXPECT_EQ(b.f.Cash(), 7) << "serving keeps the cash";
    b.f.tw.StepSeconds(0.5);
    const platform::Vector3 spot0 = b.f.runner->burntPositions[0]->transform().position();
    const platform::Vector3 spot1 = b.f.runner->burntPositions[1]->transform().position();
    const platform::Vector3 p = b.items[3]->transform().position();
    // Either spot is accepted, because the bin position of a burnt item is not fixed.
    EXPECT_TRUE(glm::distance(p, spot0) < 1e-3f || glm::distance(p, spot1) < 1e-3f);
    EXPECT_LT(glm::distance(b.items[0]->transform().position(), b.f.runner->platesPositions[0]->transform().position()),
              1e-3f);
}

TEST(LevelEnd, ServedItemsIgnoreLaterZonesAndHurdles) {
    EndBench b({1, 1}, 4);
    b.f.runner->EndLevel(b.end);
    // ServeTrigger is a sibling of EndTrigger, so the search goes up to the zone first.
    platform::Collider* serve =
        b.end->transform().parent()->Find("ServeTrigger")->gameObject().GetComponent<platform::Collider>();
    b.items[1]->OnTriggerEnter(*serve);
    // Switching off the collider is what keeps a served item from touching later zones and
    // hurdles.
    EXPECT_FALSE(b.items[1]->GetComponent<platform::Collider>()->enabled());
    EXPECT_EQ(b.f.runner->chainCount(), 1);
}

class Climb : public testing::TestWithParam<std::pair<int, float>> {};

TEST_P(Climb, HeightFollowsTheCashAndTheCoinsAreWrittenWhenItEnds) {
    auto [cash, height] = GetParam();
    // An empty chain, so that the cash is exactly what the next lines set.
    EndBench b({}, 4);
    b.f.Play();
    b.f.runner->SetCashInHand(cash, false);
    const float y0 = b.f.runner->transform().position().y;
    const float z0 = b.f.runner->transform().position().z;
    // The game is over before the climb begins, and forward motion is stopped so that z can be
    // compared afterwards.
    b.f.game->GameOver();
    b.f.runner->moveForward = false;
    b.f.runner->ClimbMoneyMeter();
    EXPECT_TRUE(b.f.runner->moneyBundle->activeSelf());
    EXPECT_FALSE(b.f.runner->hand->activeSelf());
    EXPECT_TRUE(b.f.runner->moneyMeterCamera->gameObject().activeSelf());
    // The level counts as complete only when the climb ends, so there must be no such event yet.
    EXPECT_EQ(b.f.tw.CountEvents("level_complete"), 0);
    b.f.tw.StepSeconds(0.6);
    EXPECT_NEAR(b.f.runner->transform().position().y - y0, height, 1e-3);
    EXPECT_NEAR(b.f.runner->transform().position().z, z0, 1e-3);
    // The cash is written to the record at the end of the climb, once the height has been reached.
    EXPECT_EQ(b.f.data->gameDta.currentLevelCoins, cash);
    EXPECT_EQ(b.f.tw.CountEvents("level_complete"), 1);
}

// The heights fit 1 + cash / 5: $0 climbs 1, $10 climbs 1 + 2 = 3, $25 climbs 1 + 5 = 6 and $37
// climbs 1 + 7.4 = 8.4.
INSTANTIATE_TEST_SUITE_P(
    Cash, Climb, testing::Values(std::pair{0, 1.0f}, std::pair{10, 3.0f}, std::pair{25, 6.0f}, std::pair{37, 8.4f}),
    [](const testing::TestParamInfo<std::pair<int, float>>& i) { return "Cash" + std::to_string(i.param.first); });

TEST(LevelEnd, AWholeRunThroughTheZonesEndsInTheWinFlow) {
    GameFixture f;
    f.Begin();
    for (int i = 0; i < 5; ++i) f.Place("PizzaItem", 0, 8.0f + 3 * i);
    TemplateParams p;
    // Fewer plates than the five items, so the real run has to reuse plates as well.
    p.numbers["plates"] = 3;
    f.tw.world.BeginBuild();
    TemplateLibrary::Find("LevelEnd")
        ->build(f.tw.world, &f.game->levelParent->transform(), p)
        ->transform()
        .SetLocalPosition({0, 0, 60});
    f.tw.world.EndBuild();
    f.Play();
    // Long enough for the whole way: collecting, the end zone at z = 60, serving, the climb and
    // the win flow. Five plain items of worth 1 make the final 5 coins.
    f.tw.StepSeconds(20.0);
    EXPECT_EQ(f.game->currentGameState, GameState::OVER);
    EXPECT_EQ(f.tw.CountEvents("served"), 5);
    EXPECT_EQ(f.data->gameDta.currentLevelCoins, 5);
    EXPECT_EQ(f.tw.CountEvents("level_complete"), 1);
    EXPECT_EQ(f.audio->soundSource->clip->name, "winClip");
}

// A whole run into a money meter of ten tiles, with items of the given worth ahead: the climbing runner
// pops every tile its cash reached ($10 a tile, from $0), each once with its sound and haptic, and it
// climbs with its box against the column's front, where the tile labels stand.
struct MeterCase {
    int items, worth, tilesPopped;
};

void PrintTo(const MeterCase& c, std::ostream* os) {
    *os << c.items << " items worth " << c.worth << " -> " << c.tilesPopped << " tiles";
}

class MeterRun : public testing::TestWithParam<MeterCase> {};

TEST_P(MeterRun, TheClimbPopsTheTilesTheCashReached) {
    const MeterCase c = GetParam();
    GameFixture f;
    f.Begin();
    for (int i = 0; i < c.items; ++i) f.Place("PizzaItem", 0, 8.0f + 3 * i)->GetComponent<Item>()->worth = c.worth;
    TemplateParams p;
    p.numbers["plates"] = 3;
    p.numbers["tiles"] = 10;
    f.tw.world.BeginBuild();
    platform::GameObject* zone =
        TemplateLibrary::Find("LevelEnd")->build(f.tw.world, &f.game->levelParent->transform(), p);
    zone->transform().SetLocalPosition({0, 0, 60});
    f.tw.world.EndBuild();
    f.Play();
    // Stops in the frame where the game turns OVER, at the foot of the meter. The limit of 1800
    // frames keeps a stuck run from looping for ever.
    for (int frame = 0; frame < 1800 && f.game->currentGameState != GameState::OVER; ++frame) f.tw.Step();
    ASSERT_EQ(f.game->currentGameState, GameState::OVER);
    // Pickups and servings may have fired haptics before this point, so only those added later
    // belong to the tiles.
    const size_t hapticsAtFoot = f.tw.backend.haptics.size();
    f.tw.StepSeconds(1.0);
    ASSERT_EQ(f.tw.CountEvents("level_complete"), 1);
    EXPECT_EQ(f.Cash(), c.items * c.worth);

    std::vector<int> popped;
    // The meter has other children besides the tiles, so those without the component are skipped.
    // The child order gives the tiles from the lowest up.
    for (platform::Transform* t : zone->transform().Find("MoneyMeter")->children())
        if (auto* tile = t->gameObject().GetComponent<MoneyMeterTile>())
            popped.push_back(tile->poppingAnimation->restarts());
    std::vector<int> expected(10, 0);
    // The reached tiles must be an unbroken row from the bottom, each popped once; a skipped tile
    // or a double pop fails the comparison.
    for (int k = 0; k < c.tilesPopped; ++k) expected[k] = 1;
    EXPECT_EQ(popped, expected);
    int tileSounds = 0;
    // Adds 1 for each matching clip over the whole run, since the comparison yields a bool.
    for (const auto& played : f.tw.backend.played) tileSounds += played.clip == "moneyMeterTileClip";
    EXPECT_EQ(tileSounds, c.tilesPopped);
    EXPECT_EQ(f.tw.backend.haptics.size() - hapticsAtFoot, static_cast<size_t>(c.tilesPopped));
    const float front = f.tw.world.FindObject("Amount")->transform().position().z;
    const platform::Bounds box = f.runner->GetComponent<platform::BoxCollider>()->ComputeBounds();
    EXPECT_NEAR(box.max.z, front, 0.4f) << "the runner climbs against the column";
}

// Tiles popped are 1 + cash / 10, rounded down: $0 gives 1, $25 gives 3, $40 gives 5 and $95 gives
// 10, which is the whole column.
INSTANTIATE_TEST_SUITE_P(
    Cash, MeterRun, testing::Values(MeterCase{0, 0, 1}, MeterCase{5, 5, 3}, MeterCase{4, 10, 5}, MeterCase{5, 19, 10}),
    [](const testing::TestParamInfo<MeterCase>& i) { return "Cash" + std::to_string(i.param.items * i.param.worth); });

}  // namespace
