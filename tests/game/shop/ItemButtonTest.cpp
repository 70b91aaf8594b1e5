// Shop tiles: the look of each state whatever state came before, the highlight, the refresh of the
// seven categories from the progress record and the catalogue, and one press giving one feedback.
#include "game/shop/ItemButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShopRig.h"
#include "game/shop/FoodItemButtons.h"
#include "game/shop/HandPanItemButtons.h"

using namespace snackline;
using testing_support::ShopRig;

namespace {

// Looks at the object's own active flag and ignores its parents, so a mark can be checked on its
// own even when the panel around it is hidden.
bool Shown(const platform::Image* image) {
    return image->gameObject().activeSelf();
}

// Used for readable failure messages. The switch has no default, so compilers that warn about
// unhandled enumerators point here when a state is added; the last return covers values outside
// the enum.
const char* StateName(ButtonState s) {
    switch (s) {
        case ButtonState::LOCKED:
            return "LOCKED";
        case ButtonState::UNLOCKED:
            return "UNLOCKED";
        case ButtonState::BOUGHT:
            return "BOUGHT";
        case ButtonState::EQUIPED:
            return "EQUIPED";
    }
    return "NONE";
}

// One state with the setter that brings it about and the three marks expected afterwards. The
// setter is a pointer to member, so the test can run through states as data.
struct Look {
    ButtonState state;
    void (ItemButton::*set)();
    bool lockMark, priceStrip, equippedMark;
};
// A bought tile shows none of the three marks, which makes it the row that catches a setter
// forgetting to hide what an earlier state left on.
const Look kLooks[] = {
    {ButtonState::LOCKED, &ItemButton::SetNotREachedState, true, false, false},
    {ButtonState::UNLOCKED, &ItemButton::SetUnlockedState, false, true, false},
    {ButtonState::BOUGHT, &ItemButton::SetBoughtState, false, false, false},
    {ButtonState::EQUIPED, &ItemButton::SetEquipedState, false, false, true},
};

// Runs all sixteen ordered pairs of the four states, including a state set twice in a row. Each
// pair gets its own rig, so leftovers can come from the from state alone.
TEST(ItemButton, EachStateShowsOnlyItsMarksWhateverCameBeforeKeepsTheHighlightAndTakesPresses) {
    for (const Look& to : kLooks)
        for (const Look& from : kLooks) {
            SCOPED_TRACE(std::string(StateName(from.state)) + " -> " + StateName(to.state));
            ShopRig rig;
            auto* tile = rig.BuildTile<PizzaItemButton>("Tile");
            int presses = 0;
            tile->SetPressHandler([&] { ++presses; });
            (tile->*from.set)();
            // The render is hidden and the highlight switched on between the two states, so the
            // second setter has to bring the render back itself and must leave the highlight as it
            // is.
            tile->render->gameObject().SetActive(false);
            tile->Selected();
            (tile->*to.set)();
            EXPECT_EQ(tile->state, to.state);
            EXPECT_TRUE(Shown(tile->render));
            EXPECT_EQ(Shown(tile->lockedIndicator), to.lockMark);
            EXPECT_EQ(tile->priceBar->activeSelf(), to.priceStrip);
            EXPECT_EQ(Shown(tile->equipedIndicator), to.equippedMark);
            EXPECT_TRUE(Shown(tile->selectedIndicator)) << "a state change keeps the highlight";
            rig.tw.Tap({540, 960});
            EXPECT_EQ(presses, 1) << "a tile takes a press in every state";
            tile->UnSelect();
            EXPECT_FALSE(Shown(tile->selectedIndicator));
        }
}

// A category as the record keeps it: its tile class and its owned and equipped fields.
struct Category {
    // A plain function pointer, filled with an instance of the Build template, so that different
    // tile classes fit in one table.
    ItemButton* (*build)(ShopRig&);
    // Pointers to members name the fields without tying them to one record; d.*owned and
    // d.*equipped then read or write them in the record at hand.
    std::vector<int32_t> GameData::*owned;
    int32_t GameData::*equipped;
};
template <class Tile>
ItemButton* Build(ShopRig& rig) {
    return rig.BuildTile<Tile>("Tile");
}
const Category kPizza{Build<PizzaItemButton>, &GameData::unlockedPizzas, &GameData::currentSelectedPizza};
const Category kDonut{Build<DonutItemButton>, &GameData::unlockedDonuts, &GameData::currentSelectedDonut};
const Category kHotDog{Build<HotDogItemButton>, &GameData::unlockedHotDogs, &GameData::currentSelectedHotDog};
const Category kBurger{Build<BurgerItemButton>, &GameData::unlockedBurgers, &GameData::currentSelectedBurger};
const Category kCoffee{Build<CoffeeShopButton>, &GameData::unlockedCoffee, &GameData::currentSelectedCoffee};
const Category kHand{Build<HandItemButton>, &GameData::unlockedHands, &GameData::currentSelectedHand};
const Category kPan{Build<PanItemButton>, &GameData::unlockedPans, &GameData::currentPanSelected};

// One refresh: the category, the player's level, the tile's entry, and what it shows.
struct RefreshCase {
    // Also serves as the test's name in the parameterised suite, so it has to be unique and made
    // of letters, digits or underscores.
    std::string name;
    const Category* category;
    int level;
    int index;
    std::vector<int32_t> owned;
    int equipped;
    ButtonState state;
    // Foods show their price in coins, or Free when there is none to pay; hands and pans show
    // videos watched and needed, as in 2/5.
    std::string priceText;
};
// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of a dump of the struct's bytes.
void PrintTo(const RefreshCase& c, std::ostream* os) {
    *os << c.name;
}

// Every other category owns and equips the tile's index, so a tile reading the wrong fields shows
// itself equipped. Hand 1 has watched 2 videos, pan 1 one.
void Record(GameData& d, const RefreshCase& c) {
    d.level = c.level;
    // The loop fills the category under test too, so its real values have to be written after it.
    // For DonutForSaleAt11 the donuts end with {0} owned and 0 equipped, while the others own and
    // equip 1; a donut tile reading the pizza fields would come out EQUIPED instead of UNLOCKED.
    for (const Category* other : {&kPizza, &kDonut, &kHotDog, &kBurger, &kCoffee, &kHand, &kPan}) {
        d.*other->owned = {0, 1, 2};
        d.*other->equipped = c.index;
    }
    d.*c.category->owned = c.owned;
    d.*c.category->equipped = c.equipped;
    d.handsData[1].watchedVideos = 2;
    d.pansData[1].watchedVideos = 1;
}

class TileRefresh : public testing::TestWithParam<RefreshCase> {};

TEST_P(TileRefresh, PicksTheStateFromTheRecordAndShowsTheEntry) {
    const RefreshCase& c = GetParam();
    ShopRig rig;
    auto catalogue = testing_support::SmallCatalogue();
    ItemButton* tile = c.category->build(rig);
    Record(rig.data->gameDta, c);
    // The highlight is switched on first, so the later check shows that the refresh cleared it and
    // not that it was off from the start.
    tile->Selected();
    // SetButton takes no arguments, so the entry with its index has to be set before it picks a
    // state.
    tile->SetEntry(c.index, *catalogue);
    tile->SetButton();
    EXPECT_EQ(tile->index, c.index);
    EXPECT_EQ(tile->state, c.state) << StateName(tile->state);
    EXPECT_EQ(tile->unlockPriceText->text, c.priceText);
    EXPECT_EQ(tile->priceBar->activeSelf(), c.state == ButtonState::UNLOCKED);
    EXPECT_FALSE(Shown(tile->selectedIndicator)) << "a refresh clears the highlight";
    // Ownership is a search for the index, not a look at a position: HotDogBoughtAt21 owns {1, 0}
    // and must still find tile 1.
    EXPECT_EQ(tile->unlocked, std::ranges::find(c.owned, c.index) != c.owned.end());
    EXPECT_EQ(tile->currentSelected, c.equipped == c.index);
    // The small catalogue names a model after its sprite with _model added, so this match shows
    // that picture and model come from the same entry.
    EXPECT_EQ(tile->render->sprite.name + "_model", tile->shopModel.name);
    EXPECT_FALSE(tile->bought);
}

// Foods after pizza are tested on both sides of their opening level: 10 and 11, 20 and 21, 30 and
// 31, 40 and 41. Below it the lock wins over the record, so an owned and equipped donut is still
// LOCKED at level 10. HandEquippedNoLevelLock uses level 0 to show that hands ignore the level.
INSTANTIATE_TEST_SUITE_P(
    AllCategories, TileRefresh,
    testing::Values(RefreshCase{"PizzaEquipped", &kPizza, 1, 0, {0}, 0, ButtonState::EQUIPED, "Free"},
                    RefreshCase{"PizzaForSale", &kPizza, 1, 1, {0}, 0, ButtonState::UNLOCKED, "120"},
                    RefreshCase{"PizzaFree", &kPizza, 1, 2, {0}, 0, ButtonState::UNLOCKED, "Free"},
                    RefreshCase{"PizzaBought", &kPizza, 1, 1, {0, 1}, 0, ButtonState::BOUGHT, "120"},
                    RefreshCase{"DonutOwnedStillLockedAt10", &kDonut, 10, 0, {0}, 0, ButtonState::LOCKED, "Free"},
                    RefreshCase{"DonutOpenAt11", &kDonut, 11, 0, {0}, 0, ButtonState::EQUIPED, "Free"},
                    RefreshCase{"DonutForSaleAt11", &kDonut, 11, 1, {0}, 0, ButtonState::UNLOCKED, "50"},
                    RefreshCase{"HotDogLockedAt20", &kHotDog, 20, 1, {0}, 0, ButtonState::LOCKED, "50"},
                    RefreshCase{"HotDogBoughtAt21", &kHotDog, 21, 1, {1, 0}, 0, ButtonState::BOUGHT, "50"},
                    RefreshCase{"BurgerLockedAt30", &kBurger, 30, 0, {0}, 0, ButtonState::LOCKED, "Free"},
                    RefreshCase{"BurgerEquippedAt31", &kBurger, 31, 1, {0, 1}, 1, ButtonState::EQUIPED, "50"},
                    RefreshCase{"CoffeeLockedAt40", &kCoffee, 40, 1, {0}, 0, ButtonState::LOCKED, "50"},
                    RefreshCase{"CoffeeForSaleAt41", &kCoffee, 41, 1, {0}, 0, ButtonState::UNLOCKED, "50"},
                    RefreshCase{"HandEquippedNoLevelLock", &kHand, 0, 0, {0}, 0, ButtonState::EQUIPED, "0/0"},
                    RefreshCase{"HandTwoOfFiveVideos", &kHand, 1, 1, {0}, 0, ButtonState::UNLOCKED, "2/5"},
                    RefreshCase{"HandOwnedNotEquipped", &kHand, 1, 2, {0, 2}, 0, ButtonState::BOUGHT, "0/3"},
                    RefreshCase{"PanEquippedAfterUnlock", &kPan, 1, 2, {0, 2}, 2, ButtonState::EQUIPED, "0/1"},
                    RefreshCase{"PanOneOfTwoVideos", &kPan, 1, 1, {0}, 0, ButtonState::UNLOCKED, "1/2"},
                    RefreshCase{"PanOwnedNotEquipped", &kPan, 1, 0, {0, 2}, 2, ButtonState::BOUGHT, "0/0"}),
    [](const testing::TestParamInfo<RefreshCase>& i) { return i.param.name; });

TEST(ItemButton, FoodTilesCarryTheirFoodAndCategoriesTheirUnlockAtMessage) {
    const struct {
        ItemType type;
        const char* name;
        const char* opening;
    } rows[] = {{ItemType::DONUT, "Donut", "11"},
                {ItemType::HOTDOG, "HotDog", "21"},
                {ItemType::BURGER, "Burger", "31"},
                {ItemType::COFFEE, "Coffee", "41"}};
    for (const auto& r : rows) {
        EXPECT_STREQ(FoodCategory(r.type).name, r.name);
        EXPECT_EQ(FoodCategory(r.type).OpeningLevelText(), r.opening);
    }
    ShopRig rig;
    EXPECT_EQ(rig.BuildTile<HotDogItemButton>("HotDog")->itemType, ItemType::HOTDOG);
    EXPECT_EQ(rig.BuildTile<CoffeeShopButton>("Coffee")->itemType, ItemType::COFFEE);
}

TEST(ItemButton, AnEntryTheCatalogueOrTheRecordLacksIsLoggedAndLeftOut) {
    ShopRig rig;
    auto catalogue = testing_support::SmallCatalogue();
    auto* pizza = rig.BuildTile<PizzaItemButton>("Pizza7");
    // A marker text that no refresh would write, so that finding it unchanged shows the price was
    // left alone for the absent entry.
    pizza->unlockPriceText->text = "as authored";
    pizza->SetEntry(7, *catalogue);
    pizza->SetButton();
    EXPECT_EQ(pizza->unlockPriceText->text, "as authored");
    EXPECT_EQ(pizza->state, ButtonState::UNLOCKED);
    EXPECT_TRUE(rig.tw.LogContains("the catalogue has no Pizza variation 7 for tile Pizza7"));
    // The catalogue does have a hand 2. Cutting the record to one hand makes the record the side
    // that lacks it, a different case from pizza 7 above.
    rig.data->gameDta.handsData.resize(1);
    auto* hand = rig.BuildTile<HandItemButton>("Hand2");
    hand->SetEntry(2, *catalogue);
    EXPECT_TRUE(rig.tw.LogContains("no hand 2 in the progress record for tile Hand2"));
    // A negative index must be caught as well, before it is used to look into the record's vector.
    hand->SetEntry(-1, *catalogue);
    EXPECT_TRUE(rig.tw.LogContains("no hand -1"));
}

// The closing quote is part of the search text, so a clip whose name merely begins with the one
// asked for is not counted.
int CountClip(const ShopRig& rig, const std::string& clip) {
    int n = 0;
    for (const std::string& line : rig.tw.world.events.lines())
        if (line.find("\"clip\":\"" + clip + "\"") != std::string::npos) ++n;
    return n;
}

// The tab panel is shown and refreshed several times, each refresh setting the press handler again as
// the category managers do; then one tap.
TEST(ItemButton, OnePressGivesOneFeedbackHoweverOftenItsTabWasOpened) {
    ShopRig rig;
    auto catalogue = testing_support::SmallCatalogue();
    platform::GameObject* tab = rig.Element("HandPanel", nullptr, 540, 960, 1080, 1920);
    auto* tile = rig.BuildTile<HandItemButton>("Hand1", 300, 500, tab);
    int handled = 0;
    ItemButton* pressed = nullptr;
    for (int opening = 0; opening < 4; ++opening) {
        // The step between hiding and showing lets a frame run with the panel off, so each round
        // is a real reopening.
        tab->SetActive(false);
        rig.tw.Step();
        tab->SetActive(true);
        tile->SetEntry(1, *catalogue);
        tile->SetButton();
        // The handler is set anew on each of the four openings. If handlers piled up instead of
        // replacing one another, the single tap would raise handled to 4.
        tile->SetPressHandler([&] {
            AudioSystem::Instance()->PlayUISingle(AudioSystem::Instance()->buttonClick);
            pressed = ItemButton::Pressed(rig.tw.world);
            ++handled;
        });
        rig.tw.Step();
    }
    // Events from the openings are dropped here, so the clip and haptic counts below belong to the
    // tap alone.
    rig.tw.world.events.ClearCaptured();
    rig.tw.Tap({300, 500});
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(pressed, tile) << "the handler finds the pressed tile through the selected object";
    EXPECT_EQ(CountClip(rig, "buttonClick"), 1);
    EXPECT_EQ(rig.tw.CountEvents("haptic"), 1);
}

}  // namespace
