// The shop scene driven through its tiles and buttons: fresh-progress tile states, the donut opening at
// level 11, buying with too few and with enough coins, equipping, the video unlock of a hand, fast
// repeated taps, and the round trip shop -> save -> restart.
#include "game/shop/ShopManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "ShopRig.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/save/DataManager.h"
#include "game/save/GameSaver.h"
#include "game/scenes/GameContext.h"
#include "game/scenes/ShopScene.h"
#include "game/shop/FoodShopManager.h"
#include "game/shop/HandPanShopManager.h"
#include "game/shop/PageSwiper.h"
#include "support/FakeAds.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::FakeAds;

namespace {

// The shop scene over the small catalogue, a progress record given by the test, and fake ads.
struct ShopSceneRig {
    // Shared, so a caller can pass in its own directory and still read the save file after the rig
    // is gone. Being the first member, it also outlives the world.
    std::shared_ptr<testing_support::TempDir> dir;
    testing_support::TestWorld tw;
    GameContext ctx;
    ShopManager* shop = nullptr;
    // Owned by the AdsManager's object, not by the rig. It is null until the provider factory
    // below has run.
    FakeAds* ads = nullptr;

    // extraHands: hands past the small catalogue's three, each needing one video, for a second page.
    explicit ShopSceneRig(const GameData& record, std::shared_ptr<testing_support::TempDir> d = nullptr,
                          int extraHands = 0)
        : dir(d ? d : std::make_shared<testing_support::TempDir>()) {
        // Every preview model is one object named after it.
        auto catalogue = testing_support::SmallCatalogue();
        // Each extra hand copies the last one. Its name takes the list size before the push, which
        // is its own index: with three hands present the first extra becomes hand3_model.
        for (int i = 0; i < extraHands; ++i) {
            InGameHand h = catalogue->inGameHands.back();
            h.unlockingVideos = 1;
            h.shopModel.name = "hand" + std::to_string(catalogue->inGameHands.size()) + "_model";
            catalogue->inGameHands.push_back(h);
        }
        // Replaces the model's builder with one that creates a single object of the same name,
        // which Preview() reads back. The name is captured by value, so the builder does not
        // depend on the reference passed in.
        auto named = [](TemplateRef& ref) {
            ref.build = [name = ref.name](platform::World& w, platform::Transform* parent) {
                return w.CreateObject(name, parent);
            };
        };
        for (InGameItem& item : catalogue->InGameItems)
            for (Variation& v : item.variations) named(v.shopModel);
        for (auto* list : {&catalogue->inGameHands, &catalogue->inGamePans})
            for (InGameHand& h : *list) named(h.shopModel);
        ctx.catalogue = catalogue;
        platform::World& w = tw.world;
        w.device.SetPersistentDataPath(dir->path);
        // The services and the shop are assembled in one build, services first, with the fields
        // they need assigned before EndBuild.
        w.BeginBuild();
        w.CreateObject("DataManager")->AddComponent<DataManager>()->dataSO = ctx.catalogue;
        platform::GameObject* a = w.CreateObject("AudioSystem");
        auto* audio = a->AddComponent<AudioSystem>();
        audio->uiSource = w.CreateObject("uiSource", &a->transform())->AddComponent<platform::AudioSource>();
        // 441 zero samples, so the clip is silent. Its name is what matters: Clicks() searches the
        // events for it.
        audio->buttonClick = std::make_shared<platform::AudioClip>("buttonClick", std::vector<int16_t>(441));
        w.CreateObject("VibrationSystem")->AddComponent<VibrationSystem>();
        auto* adsManager = w.CreateObject("AdsManager")->AddComponent<AdsManager>();
        adsManager->accountName = AdsManager::Account::GooglePlay;
        // The factory captures this rig to hand back the fake, so the rig must not be copied or
        // moved.
        adsManager->providerFactories.push_back([this](AdsManager& m) -> IAdsProvider* {
            ads = m.gameObject().AddComponent<FakeAds>();
            return ads;
        });
        shop = BuildShopScene(w, ctx);
        w.EndBuild();
        // Replaces whatever the data manager holds after the build. It has to come before the
        // first step, as the shop takes its tile states and coins from the record when it starts.
        DataManager::Instance()->gameDta = record;
        tw.Step();
    }
    GameData& record() { return DataManager::Instance()->gameDta; }
    // The enum value is the index, so the managers must stand in the order of ItemType.
    FoodShopManager& food(ItemType t) { return *shop->FoodManagers()[static_cast<size_t>(t)]; }
    ItemButton& tile(ItemType t, int i) { return *food(t).panelButtons[static_cast<size_t>(i)]; }
    HandPanShopManager& hands() { return *shop->handShopManager; }
    void Press(ItemButton& t) {
        // Calls the button directly instead of sending a pointer, so a tile on a page that is off
        // screen can be pressed too. The step afterwards lets the removal of the old preview
        // finish.
        t.button()->Click();
        tw.Step();
    }
    void Click(platform::Button* b) {
        b->Click();
        tw.Step();
    }
    bool Shown(platform::GameObject* go) const { return go && go->activeInHierarchy(); }
    // Reads the mark's own flag, unlike Shown(), so the answer does not depend on whether the
    // tile's panel is open.
    bool Highlighted(const ItemButton& t) const { return t.selectedIndicator->gameObject().activeSelf(); }
    // The previewed model once the frame's removals are done.
    std::string Preview() const {
        platform::Transform& v = shop->Viewer3D->transform();
        // With no model or more than one, the count comes back in brackets, such as (2), so a
        // failed comparison tells how many there were.
        return v.childCount() == 1 ? v.GetChild(0)->gameObject().name : "(" + std::to_string(v.childCount()) + ")";
    }
    int Clicks() const {
        int n = 0;
        for (const std::string& line : tw.world.events.lines())
            if (line.find("\"clip\":\"buttonClick\"") != std::string::npos) ++n;
        return n;
    }
};

// What a restart would load from the save file.
GameData Saved(const testing_support::TempDir& dir) {
    LoadResult<GameData> r = GameSaver::Load<GameData>(dir.path, DataManager::kSaveName);
    // A missing or unreadable file fails the test here, and value_or then supplies a default
    // record, so the caller's own checks can still run.
    EXPECT_EQ(r.status, LoadStatus::Ok);
    return r.record.value_or(GameData{});
}

GameData Fresh(int level = 1, ItemType food = ItemType::PIZZA, int coins = 0) {
    // Sized for the three hands and three pans of the small catalogue. A test that adds hands has
    // to enlarge handsData itself.
    GameData d = GameData::Fresh(3, 3);
    d.level = level;
    d.currentOngoingItem = food;
    d.coins = coins;
    return d;
}

TEST(ShopManager, FreshProgressOpensOnFoodWithTheEquippedPizzaHighlightedAndLaterFoodsLocked) {
    ShopSceneRig s(Fresh());
    EXPECT_TRUE(s.Shown(s.shop->eatablePanel));
    EXPECT_FALSE(s.Shown(s.shop->handPanel));
    EXPECT_EQ(s.shop->coinsValueText->text, "0");
    ItemButton& pizza0 = s.tile(ItemType::PIZZA, 0);
    EXPECT_EQ(pizza0.state, ButtonState::EQUIPED);
    EXPECT_TRUE(s.Highlighted(pizza0));
    EXPECT_EQ(s.shop->currentSelectedScriptGlobal, &pizza0);
    EXPECT_TRUE(s.Shown(s.shop->buttonBenefit));
    EXPECT_FALSE(s.Shown(s.shop->unlockButtons));
    EXPECT_EQ(s.Preview(), "food0_0_model");
    // UNLOCKED means open for sale, not owned: the tile still shows its price. An owned tile is
    // BOUGHT, or EQUIPED while in use, and LOCKED means the level is too low.
    EXPECT_EQ(s.tile(ItemType::PIZZA, 1).state, ButtonState::UNLOCKED);
    EXPECT_EQ(s.tile(ItemType::PIZZA, 1).unlockPriceText->text, "120");
    EXPECT_EQ(s.tile(ItemType::PIZZA, 2).unlockPriceText->text, "Free");
    for (ItemType t : {ItemType::DONUT, ItemType::HOTDOG, ItemType::BURGER, ItemType::COFFEE})
        for (int i = 0; i < 2; ++i) EXPECT_EQ(s.tile(t, i).state, ButtonState::LOCKED) << int(t) << " " << i;
    EXPECT_EQ(s.Clicks(), 1) << "opening gives the click feedback once";
}

TEST(ShopManager, TheFoodTabOpensOnThePageOfTheFoodBeingPlayed) {
    for (ItemType food : {ItemType::PIZZA, ItemType::DONUT, ItemType::COFFEE}) {
        SCOPED_TRACE(int(food));
        // Level 41 has all three foods open, so each can have an equipped tile to show.
        ShopSceneRig s(Fresh(41, food));
        PageSwiper* pages = s.shop->foodPages;
        ASSERT_NE(pages, nullptr);
        // Pages count from 1 and the enum from 0: PIZZA is on page 1, DONUT on page 2 and COFFEE
        // on page 5.
        EXPECT_EQ(pages->currentPage, int(food) + 1);
        for (size_t i = 0; i < pages->indicators.size(); ++i)
            EXPECT_EQ(pages->indicators[i]->isOn, int(i) == int(food)) << i;
        // The highlighted tile of that food lies on the screen, not a page away.
        const platform::Rect tile = s.tile(food, 0).GetComponent<platform::RectTransform>()->ScreenRect();
        // The page number alone would not show that the strip had moved; the tile's rectangle on
        // the screen does.
        EXPECT_GE(tile.x, 0.0f);
        EXPECT_LE(tile.x + tile.w, platform::kReferenceWidth);
        EXPECT_TRUE(s.Highlighted(s.tile(food, 0)));
    }
}

TEST(ShopManager, DonutsOpenAtLevelElevenAndALockedTileTellsItsOpeningLevel) {
    struct Case {
        int level;
        ItemType pressed;
        ButtonState donut0, donut1;
        const char* message;  // after pressing tile 1 of `pressed`; empty: no message
    };
    // Levels 10 and 11 lie on either side of the donuts' opening. At 25 the donuts are still open
    // while the burgers wait for 31, so the message has to name the food pressed and its own
    // level.
    const Case cases[] = {
        {10, ItemType::DONUT, ButtonState::LOCKED, ButtonState::LOCKED, "DONUT unlock at level 11"},
        {11, ItemType::DONUT, ButtonState::EQUIPED, ButtonState::UNLOCKED, ""},
        {25, ItemType::BURGER, ButtonState::EQUIPED, ButtonState::UNLOCKED, "BURGER unlock at level 31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ShopSceneRig s(Fresh(c.level));
        EXPECT_EQ(s.tile(ItemType::DONUT, 0).state, c.donut0);
        EXPECT_EQ(s.tile(ItemType::DONUT, 1).state, c.donut1);
        s.Press(s.tile(c.pressed, 1));
        EXPECT_EQ(s.Shown(s.shop->unlockAtMsg), *c.message != '\0');
        if (*c.message) {
            EXPECT_EQ(s.shop->unlockAtText->text, c.message);
        }
        // Holds for the locked tiles as well: pressing one still shows its model.
        EXPECT_EQ(s.Preview(), "food" + std::to_string(int(c.pressed)) + "_1_model");
    }
}

TEST(ShopManager, BuyingChargesOnlyWhatTheCoinsCoverAndOnlyOnceHoweverFastTheTaps) {
    struct Case {
        const char* name;
        ItemType food;
        int level, coins, taps;
        bool bought;
        int coinsAfter;
    };
    // Pizza tile 1 costs 120, every other food's tile 1 costs 50.
    const Case cases[] = {
        {"too few coins", ItemType::PIZZA, 1, 100, 1, false, 100},
        {"enough coins", ItemType::PIZZA, 1, 300, 1, true, 180},
        {"two taps in one frame", ItemType::PIZZA, 1, 300, 2, true, 180},
        {"exactly the price", ItemType::PIZZA, 1, 120, 3, true, 0},
        {"another food than the one played", ItemType::DONUT, 11, 120, 2, true, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopSceneRig s(Fresh(c.level, ItemType::PIZZA, c.coins));
        ItemButton& t = s.tile(c.food, 1);
        s.Press(t);
        ASSERT_TRUE(s.Shown(s.shop->unlockButtons));
        EXPECT_EQ(s.shop->buyPriceText->text, std::to_string(t.price)) << "BUY carries the price";
        EXPECT_TRUE(s.Shown(&s.shop->buyCoinIcon->gameObject())) << "beside the coin mark";
        // No step between the taps, so they all land in one frame. The first must already make the
        // others harmless: with 300 coins and two taps the balance is 180, not 60.
        for (int i = 0; i < c.taps; ++i) s.shop->buyButton->Click();
        s.tw.Step();
        const FoodShopCategory& cat = FoodCategory(c.food);
        // The category holds pointers to members, which pick this food's fields out of the record.
        // The owned list contains tile indices, so counting the value 1 tells how often tile 1 was
        // added.
        const std::vector<int32_t>& owned = s.record().*cat.owned;
        EXPECT_EQ(s.record().coins, c.coinsAfter);
        EXPECT_EQ(s.shop->coinsValueText->text, std::to_string(c.coinsAfter));
        EXPECT_EQ(std::count(owned.begin(), owned.end(), 1), c.bought ? 1 : 0);
        EXPECT_EQ(s.record().*cat.equipped, c.bought ? 1 : 0);
        EXPECT_EQ(t.state, c.bought ? ButtonState::EQUIPED : ButtonState::UNLOCKED);
        EXPECT_EQ(s.tw.CountEvents("shop_notice"), c.bought ? 0 : 1);
        // The charge is a change of the coins like any other: its coins event tells the new total, before
        // the purchase's own event.
        EXPECT_EQ(s.tw.CountEvents("coins"), c.bought ? 1 : 0);
        EXPECT_EQ(s.tw.CountEvents("shop_buy"), c.bought ? 1 : 0);
        EXPECT_EQ(s.tw.CountEvents("shop_celebrate"), c.bought ? 1 : 0) << "a purchase is celebrated once";
        EXPECT_EQ(s.shop->celebrationBurst->isPlaying(), c.bought);
        const std::vector<std::string>& lines = s.tw.world.events.lines();
        // Finds the first event of a type by its text. Both results point into the same list, so
        // comparing them compares the order in which the events were written.
        const auto first = [&](const std::string& type) {
            return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.find("\"type\":\"" + type + "\"") != std::string::npos;
            });
        };
        // The counts above do not stop the test when they fail, so the iterator is checked before
        // it is read.
        if (c.bought && first("coins") != lines.end()) {
            EXPECT_LT(first("coins"), first("shop_buy"));
            EXPECT_NE(first("coins")->find("\"coins\":" + std::to_string(c.coinsAfter)), std::string::npos)
                << *first("coins");
        }
        if (c.bought) {
            // The price is worked back from the balance: 300 - 180 = 120 for the pizza and 120 -
            // 70 = 50 for the donut.
            EXPECT_TRUE(s.tw.LogContains("Item Bought for " +
                                         std::to_string(c.coinsAfter == 0 ? 120 : c.coins - c.coinsAfter) + " coins"));
            EXPECT_TRUE(s.Shown(s.shop->buttonBenefit)) << "the buy button goes, so no second charge";
            EXPECT_TRUE(s.Highlighted(t));
            // Saved at once: a restart finds the purchase.
            EXPECT_EQ(Saved(*s.dir).coins, c.coinsAfter);
        }
    }
}

TEST(ShopManager, TheDetailsAndThePreviewFollowThePageThatShowsAndALockedPageNeverSaysEquipped) {
    // The three things the detail area can show. They exclude one another, so each case checks
    // that its own is up and the other two are down.
    enum Detail { MESSAGE, BUTTONS, BENEFIT };
    struct Case {
        const char* name;
        int level;
        ItemType played;
        const char* steps;  // l / r: a swipe to the next / previous page; h: the hands tab, then back to food;
                            // 1: a press of tile 1 of the page
        ItemType page;
        Detail detail;
        int tile;
        const char* text;  // the unlock-at message or the buy button's price
    };
    // In 1lr the pizza on sale is pressed, the donut page comes and goes, and the pizza page must
    // describe tile 1 again at 120. In 1l the press stays behind on the pizza page, and the donuts
    // describe their own equipped tile 0. The locked pages fall back on tile 0 with the opening
    // level.
    const Case cases[] = {
        {"onto a locked page", 1, ItemType::PIZZA, "l", ItemType::DONUT, MESSAGE, 0, "DONUT unlock at level 11"},
        {"two pages on, away and back", 1, ItemType::PIZZA, "llh", ItemType::HOTDOG, MESSAGE, 0,
         "HOT DOG unlock at level 21"},
        {"back onto the equipped pizza", 41, ItemType::DONUT, "r", ItemType::PIZZA, BENEFIT, 0, ""},
        {"a tile for sale, away and back", 11, ItemType::PIZZA, "1lr", ItemType::PIZZA, BUTTONS, 1, "120"},
        {"a press left on another page", 11, ItemType::PIZZA, "1l", ItemType::DONUT, BENEFIT, 0, ""},
        {"the food tab again after a swipe", 41, ItemType::PIZZA, "llllh", ItemType::COFFEE, BENEFIT, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopSceneRig s(Fresh(c.level, c.played));
        for (const char* step = c.steps; *step; ++step) {
            if (*step == '1') {
                PageSwiper& pages = *s.shop->foodPages;
                // The page shown names the food, less one because pages count from 1.
                s.Press(s.tile(static_cast<ItemType>(pages.currentPage - 1), 1));
            } else if (*step == 'h') {
                s.Click(s.shop->handPanelButton);
                s.Click(s.shop->eatablePanelButton);
            } else {
                // A finger across the strip below the tiles, then the snap.
                const float dx = *step == 'l' ? -400.0f : 400.0f;
                // The finger travels 400 of the page's width in four moves of 100, far enough for
                // the page to turn.
                s.tw.backend.Pointer(platform::PointerAction::Down, {540, 1500});
                s.tw.Step();
                for (int k = 1; k <= 4; ++k) {
                    s.tw.backend.Pointer(platform::PointerAction::Move, {540 + dx * static_cast<float>(k) / 4, 1500});
                    s.tw.Step();
                }
                s.tw.backend.Pointer(platform::PointerAction::Up, {540 + dx, 1500});
                // Leaves time for the snap to end, so the next step starts from a page at rest.
                s.tw.StepSeconds(0.6);
            }
        }
        ASSERT_EQ(s.shop->foodPages->currentPage, int(c.page) + 1);
        ItemButton& described = s.tile(c.page, c.tile);
        EXPECT_EQ(s.shop->currentSelectedScriptGlobal, &described);
        EXPECT_TRUE(s.Highlighted(described));
        const platform::Rect r = described.GetComponent<platform::RectTransform>()->ScreenRect();
        EXPECT_TRUE(r.x >= 0.0f && r.x + r.w <= platform::kReferenceWidth) << "the tile described is on screen";
        EXPECT_EQ(s.Preview(), "food" + std::to_string(int(c.page)) + "_" + std::to_string(c.tile) + "_model");
        EXPECT_EQ(s.Shown(s.shop->unlockAtMsg), c.detail == MESSAGE);
        EXPECT_EQ(s.Shown(s.shop->unlockButtons), c.detail == BUTTONS);
        EXPECT_EQ(s.Shown(s.shop->buttonBenefit), c.detail == BENEFIT);
        // Judged by the tile's real state and not by the table, so a case with a wrong expectation
        // cannot hide a locked tile called equipped.
        if (described.state == ButtonState::LOCKED) {
            EXPECT_FALSE(s.Shown(s.shop->buttonBenefit)) << "a locked page never says equipped";
        }
        if (c.detail == MESSAGE) {
            EXPECT_EQ(s.shop->unlockAtText->text, c.text);
        }
        if (c.detail == BUTTONS) {
            EXPECT_EQ(s.shop->buyPriceText->text, c.text);
        }
    }
}

TEST(ShopManager, TheBuyButtonShowsThePriceOfTheTileDescribedBesideTheCoinMarkOrFreeWithoutIt) {
    struct Case {
        int tile;  // pizza tiles cost 0, 120 and 0
        const char* price;
        bool coin;
    };
    // One shop serves all three presses on purpose: the coin mark hidden for the free tile has to
    // come back when tile 1 is pressed again.
    ShopSceneRig s(Fresh());
    for (const Case& c : {Case{1, "120", true}, Case{2, "Free", false}, Case{1, "120", true}}) {
        SCOPED_TRACE(c.tile);
        s.Press(s.tile(ItemType::PIZZA, c.tile));
        ASSERT_TRUE(s.Shown(s.shop->unlockButtons));
        EXPECT_EQ(s.shop->buyPriceText->text, c.price);
        EXPECT_EQ(s.Shown(&s.shop->buyCoinIcon->gameObject()), c.coin);
    }
}

TEST(ShopManager, OnASecondPageOfHandsTheDetailsDescribeAHandOfThatPageAlsoAfterATabSwitch) {
    GameData d = Fresh();
    // The record must have an entry for each hand of the enlarged catalogue before the shop is
    // built. The two added entries are default ones, with hand 0 still equipped.
    d.handsData.resize(5);
    ShopSceneRig s(d, nullptr, 2);  // five hands: three on the first page, two on the second
    s.Click(s.shop->handPanelButton);
    HandPanShopManager& h = s.hands();
    ASSERT_NE(h.pages, nullptr);
    ASSERT_EQ(h.pages->totalPages, 2);
    EXPECT_TRUE(s.Shown(h.buttonBenefit)) << "the equipped hand 0 on the first page";
    s.tw.backend.Pointer(platform::PointerAction::Down, {540, 1500});
    s.tw.Step();
    for (int k = 1; k <= 4; ++k) {
        // Moves left from 540 to 140, the same 400 as the finger's swipe on the food strip.
        s.tw.backend.Pointer(platform::PointerAction::Move, {540 - 100.0f * static_cast<float>(k), 1500});
        s.tw.Step();
    }
    s.tw.backend.Pointer(platform::PointerAction::Up, {140, 1500});
    s.tw.StepSeconds(0.6);
    ASSERT_EQ(h.pages->currentPage, 2);
    // The checks run twice. The two clicks at the end of the first pass leave for the food tab and
    // come back, and the second pass then expects the same hand to be described.
    for (const char* when : {"after the swipe", "after a tab switch"}) {
        SCOPED_TRACE(when);
        // Three hands fill the first page, with indices 0 to 2, so index 3 is the first on the
        // second page.
        ItemButton& first = *h.panelButtons[3];
        EXPECT_EQ(s.shop->currentSelectedScriptGlobal, &first);
        EXPECT_TRUE(s.Highlighted(first));
        EXPECT_FALSE(s.Highlighted(*h.panelButtons[0]));
        EXPECT_EQ(s.Preview(), "hand3_model");
        EXPECT_TRUE(s.Shown(h.unlockButtons));
        EXPECT_FALSE(s.Shown(h.buttonBenefit)) << "hand 0, equipped, is off screen";
        s.Click(s.shop->eatablePanelButton);
        s.Click(s.shop->handPanelButton);
    }
}

TEST(ShopManager, EachNoticeStaysUpForAtLeastASecondAndAHalfThenGoes) {
    struct Case {
        const char* name;
        bool coins;  // the not-enough-coins notice, else the no-video one
    };
    for (const Case& c : {Case{"not enough coins", true}, Case{"no video", false}}) {
        SCOPED_TRACE(c.name);
        // With 100 coins against a price of 120 the same tile serves both cases: BUY is refused
        // for want of coins, and the free button because no video is ready.
        ShopSceneRig s(Fresh(1, ItemType::PIZZA, 100));  // pizza tile 1 costs 120
        s.ads->rewardReady = false;
        s.Press(s.tile(ItemType::PIZZA, 1));
        platform::Image* notice = c.coins ? s.shop->notEnoughCoinsImg : s.shop->rewardNAImg;
        s.Click(
            c.coins
                ? s.shop->buyButton
                : s.shop->unlockButtons->transform().Find("FreeButton")->gameObject().GetComponent<platform::Button>());
        const double shownAt = s.tw.world.time.time;
        s.tw.StepSeconds(0.25);
        EXPECT_FLOAT_EQ(notice->color.a, 1.0f) << "faded in";
        // Checks each frame up to 1.5 s after the click, so a notice that flickers or fades early
        // is caught with the time at which it went. The limit of 0.9 leaves room for rounding and
        // the first moment of the fade.
        while (s.tw.world.time.time < shownAt + 1.5) {
            s.tw.Step();
            ASSERT_GT(notice->color.a, 0.9f) << "gone after " << s.tw.world.time.time - shownAt << " s";
        }
        // About 2.5 s after the click the notice must be fully transparent.
        s.tw.StepSeconds(1.0);
        EXPECT_FLOAT_EQ(notice->color.a, 0.0f);
    }
}

TEST(ShopManager, PressingABoughtTileEquipsItAndMovesTheMarkWithoutSaving) {
    GameData d = Fresh();
    // Tile indices, not flags: pizzas 0 and 2 are owned and 1 is not.
    d.unlockedPizzas = {0, 2};
    ShopSceneRig s(d);
    s.Press(s.tile(ItemType::PIZZA, 2));
    EXPECT_EQ(s.record().currentSelectedPizza, 2);
    EXPECT_EQ(s.tile(ItemType::PIZZA, 2).state, ButtonState::EQUIPED);
    EXPECT_EQ(s.tile(ItemType::PIZZA, 0).state, ButtonState::BOUGHT);
    EXPECT_TRUE(s.Shown(s.shop->buttonBenefit));
    // The first of the two is the click heard when the shop opens.
    EXPECT_EQ(s.Clicks(), 2) << "one press, one click";
    // The directory starts empty, so a file here could come only from the shop or its services
    // saving.
    EXPECT_FALSE(std::filesystem::exists(s.dir->path / "userData.save")) << "equipping alone does not save";
}

TEST(ShopManager, VideosCountAndSaveEachKeepTheTileBeingUnlockedSelectedAndTheLastUnlocksAndCelebrates) {
    struct Case {
        const char* tab;
        int tile, videos;  // hands need 0, 5 and 3 videos, pans 0, 2 and 1
    };
    for (const Case& c : {Case{"hands", 2, 3}, Case{"pans", 1, 2}}) {
        SCOPED_TRACE(c.tab);
        const bool hands = std::string(c.tab) == "hands";
        ShopSceneRig s(Fresh());
        s.Click(hands ? s.shop->handPanelButton : s.shop->panPanelButton);
        HandPanShopManager& h = hands ? *s.shop->handShopManager : *s.shop->panShopManager;
        ItemButton& tile = *h.panelButtons[static_cast<size_t>(c.tile)];
        // The model's name depends on the tab, as hands and pans share tile numbers.
        const std::string model = std::string(hands ? "hand" : "pan") + std::to_string(c.tile) + "_model";
        EXPECT_EQ(tile.unlockPriceText->text, "0/" + std::to_string(c.videos));
        EXPECT_EQ(h.panelButtons[0]->state, ButtonState::EQUIPED);
        EXPECT_TRUE(s.Shown(h.buttonBenefit));
        s.Press(tile);
        EXPECT_TRUE(s.Shown(h.unlockButtons));

        // With no video ready the free button must raise a notice and leave the question closed,
        // since YES would have nothing to play.
        s.ads->rewardReady = false;
        h.OnFreeButtonClicked();
        EXPECT_FALSE(s.Shown(s.shop->watchVideoConfirmationPanel));
        EXPECT_EQ(s.tw.CountEvents("shop_notice"), 1);

        s.ads->rewardReady = true;
        // Looked up once and used for every video, so the same button has to go on working after
        // each reward.
        platform::Button* freeButton =
            h.unlockButtons->transform().Find("FreeButton")->gameObject().GetComponent<platform::Button>();
        for (int video = 1; video <= c.videos; ++video) {
            SCOPED_TRACE(video);
            // No press in between: the tile stays the one being unlocked, its UNLOCK button one tap away.
            s.Click(freeButton);
            ASSERT_TRUE(s.Shown(s.shop->watchVideoConfirmationPanel));
            s.Click(s.shop->watchVideoConfirmationPanel->transform()
                        .Find("YesButton")
                        ->gameObject()
                        .GetComponent<platform::Button>());
            // Stands for the video ending with its reward; the step after it lets the panels and
            // the preview catch up.
            s.ads->FinishVideo();
            s.tw.Step();
            EXPECT_FALSE(s.Shown(s.shop->watchVideoConfirmationPanel));
            // Reads the same counter from the record in play and from the file, so a count kept
            // only in memory would fail.
            const auto watched = [&](const GameData& d) {
                const size_t i = static_cast<size_t>(c.tile);
                return hands ? d.handsData[i].watchedVideos : d.pansData[i].watchedVideos;
            };
            EXPECT_EQ(watched(s.record()), video);
            EXPECT_EQ(watched(Saved(*s.dir)), video) << "each video is saved";
            EXPECT_EQ(s.shop->currentSelectedScriptGlobal, &tile);
            EXPECT_TRUE(s.Highlighted(tile));
            EXPECT_FALSE(s.Highlighted(*h.panelButtons[0]));
            EXPECT_EQ(s.Preview(), model);
            // For hand 2 the first two videos leave the unlock buttons up, and the third swaps
            // them for the equipped note. Celebrations are counted over the whole run, so they
            // stay at 0 and end at 1.
            const bool last = video == c.videos;
            EXPECT_EQ(s.Shown(h.unlockButtons), !last);
            EXPECT_EQ(s.Shown(h.buttonBenefit), last);
            EXPECT_EQ(s.tw.CountEvents("shop_celebrate"), last ? 1 : 0);
        }
        EXPECT_EQ(tile.state, ButtonState::EQUIPED);
        EXPECT_EQ(h.panelButtons[0]->state, ButtonState::BOUGHT);
        // Chooses the field of the record by tab through a pointer to member.
        EXPECT_EQ(s.record().*(hands ? &GameData::currentSelectedHand : &GameData::currentPanSelected), c.tile);
        // A late reward for the owned one counts nothing and owns nothing twice.
        h.GiveReward();
        const std::vector<int32_t>& owned = hands ? s.record().unlockedHands : s.record().unlockedPans;
        // The extra reward came after the tile was already owned, so a second entry would mean it
        // had been unlocked again.
        EXPECT_EQ(std::count(owned.begin(), owned.end(), c.tile), 1);
    }
}

// A free button pressed on a tile, the videos already watched for it, and what the question then asks.
struct AskCase {
    const char* tab;  // "food", "hands" or "pans"
    int tile;
    int watched;
    const char* question;
};

TEST(ShopManager, TheVideoQuestionSaysWhatTheVideoGivesAndYesWithoutOneSaysSo) {
    // Hands need 0, 5 and 3 videos, pans 0, 2 and 1; the food tab's video pays 50 coins.
    const AskCase cases[] = {{"food", 1, 0, "WATCH A VIDEO FOR 50 COINS?"},
                             {"hands", 2, 0, "WATCH A VIDEO TO UNLOCK THIS HAND 1/3?"},
                             {"hands", 2, 2, "WATCH A VIDEO TO UNLOCK THIS HAND 3/3?"},
                             {"hands", 1, 3, "WATCH A VIDEO TO UNLOCK THIS HAND 4/5?"},
                             {"pans", 1, 1, "WATCH A VIDEO TO UNLOCK THIS PAN 2/2?"},
                             {"pans", 2, 0, "WATCH A VIDEO TO UNLOCK THIS PAN 1/1?"}};
    for (const AskCase& c : cases) {
        SCOPED_TRACE(std::string(c.tab) + " tile " + std::to_string(c.tile));
        GameData d = Fresh();
        // The count goes into both lists, though each case looks at one at most. The question
        // names the video about to be watched, one more than those already seen: 2 watched of 3
        // asks for 3/3, and 3 of 5 asks for 4/5.
        d.handsData[static_cast<size_t>(c.tile)].watchedVideos = c.watched;
        d.pansData[static_cast<size_t>(c.tile)].watchedVideos = c.watched;
        ShopSceneRig s(d);
        s.ads->rewardReady = true;
        const std::string tab = c.tab;
        // The food tab's buttons belong to the shop itself; hands and pans each have their own
        // set, which replaces this one below.
        platform::GameObject* unlock = s.shop->unlockButtons;
        if (tab == "food") {
            s.Press(s.tile(ItemType::PIZZA, c.tile));
        } else {
            HandPanShopManager& m = tab == "hands" ? *s.shop->handShopManager : *s.shop->panShopManager;
            s.Click(tab == "hands" ? s.shop->handPanelButton : s.shop->panPanelButton);
            s.Press(*m.panelButtons[static_cast<size_t>(c.tile)]);
            unlock = m.unlockButtons;
        }
        s.Click(unlock->transform().Find("FreeButton")->gameObject().GetComponent<platform::Button>());
        ASSERT_TRUE(s.Shown(s.shop->watchVideoConfirmationPanel));
        EXPECT_EQ(s.shop->videoQuestionText->text, c.question);
        // The video goes before YES: the notice says so over the question, which stays to answer.
        s.ads->rewardReady = false;
        // Taken just before YES, so the check counts the new notice alone.
        const int notices = s.tw.CountEvents("shop_notice");
        s.shop->OnWatchVideoYesClickedHandler();
        s.tw.StepSeconds(0.3);
        EXPECT_EQ(s.tw.CountEvents("shop_notice"), notices + 1);
        EXPECT_FLOAT_EQ(s.shop->rewardNAImg->color.a, 1.0f);
        EXPECT_TRUE(s.Shown(s.shop->watchVideoConfirmationPanel));
        // The refused YES must not leave a video waiting, or its reward could arrive later
        // unasked.
        EXPECT_FALSE(s.ads->videoPending());
        // Once a video is back, the question still on screen must accept YES without being opened
        // again.
        s.ads->rewardReady = true;
        s.shop->OnWatchVideoYesClickedHandler();
        EXPECT_TRUE(s.ads->videoPending());
    }
}

TEST(ShopManager, TheCoinVideoPaysOnceAndClosingSavesWhatWasEquippedForTheNextRun) {
    GameData d = Fresh(1, ItemType::PIZZA, 10);
    // Pan 1 is owned from the start, so pressing it later equips it with no video.
    d.unlockedPans = {0, 1};
    ShopSceneRig s(d);
    s.ads->rewardReady = true;
    s.Press(s.tile(ItemType::PIZZA, 1));  // a tile for sale shows the buy and free buttons
    s.Click(s.shop->unlockButtons->transform().Find("FreeButton")->gameObject().GetComponent<platform::Button>());
    s.shop->OnWatchVideoYesClickedHandler();
    s.ads->FinishVideo();
    // Long enough for the coin animation to finish, which must then have switched itself off.
    s.tw.StepSeconds(1.2);
    // Added to the 10 coins once; the amount is read from the shop, so the check follows a change
    // of the reward.
    EXPECT_EQ(s.record().coins, 10 + s.shop->coinsOnRewardVideo);
    EXPECT_EQ(s.shop->coinsValueText->text, std::to_string(10 + s.shop->coinsOnRewardVideo));
    EXPECT_FALSE(s.shop->coinsSpreadAnimation->activeSelf());
    s.Click(s.shop->panPanelButton);
    s.Press(*s.shop->panShopManager->panelButtons[1]);
    EXPECT_EQ(s.record().currentPanSelected, 1);
    // Equipping alone writes nothing, so pan 1 can reach the file only through the save made on
    // closing.
    s.shop->OnShopClosedClickedHandler();
    s.tw.Step(2);
    const GameData next = Saved(*s.dir);
    EXPECT_EQ(next.currentPanSelected, 1);
    EXPECT_EQ(next.coins, 10 + s.shop->coinsOnRewardVideo);
}

}  // namespace

namespace {

TEST(ShopManager, BackClosesTheVideoQuestionFirstThenTheShopWithItsSave) {
    ShopSceneRig s(Fresh(1, ItemType::PIZZA, 10));
    s.ads->rewardReady = true;
    s.Press(s.tile(ItemType::PIZZA, 1));
    s.Click(s.shop->unlockButtons->transform().Find("FreeButton")->gameObject().GetComponent<platform::Button>());
    ASSERT_TRUE(s.Shown(s.shop->watchVideoConfirmationPanel));
    // Back is answered by the topmost thing open. The result is true both times, as the question
    // takes the first request and the shop the second.
    EXPECT_TRUE(s.tw.world.RequestBack());
    s.tw.Step();
    EXPECT_FALSE(s.Shown(s.shop->watchVideoConfirmationPanel));
    EXPECT_EQ(s.tw.CountEvents("shop_close"), 0) << "the first back only closes the question";
    EXPECT_TRUE(s.tw.world.RequestBack());
    s.tw.Step();
    EXPECT_EQ(s.tw.CountEvents("shop_close"), 1);
    // Nothing is bought and no video is finished in this test, so the file read here comes from
    // the close itself.
    EXPECT_EQ(Saved(*s.dir).coins, 10) << "closing by back saves as the close button does";
}

}  // namespace
