// Food tiles: the category table and the refresh every food tile shares.
#include "game/shop/FoodItemButtons.h"

#include <array>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace snackline {

namespace {

// In ItemType order. Pizza is open from the first level; each later food opens ten levels on.
const std::array<FoodShopCategory, kItemTypeCount> kFoodCategories{{
    {ItemType::PIZZA, "Pizza", 0, &GameData::unlockedPizzas, &GameData::currentSelectedPizza},
    {ItemType::DONUT, "Donut", 10, &GameData::unlockedDonuts, &GameData::currentSelectedDonut},
    {ItemType::HOTDOG, "HotDog", 20, &GameData::unlockedHotDogs, &GameData::currentSelectedHotDog},
    {ItemType::BURGER, "Burger", 30, &GameData::unlockedBurgers, &GameData::currentSelectedBurger},
    {ItemType::COFFEE, "Coffee", 40, &GameData::unlockedCoffee, &GameData::currentSelectedCoffee},
}};

}  // namespace

const FoodShopCategory& FoodCategory(ItemType type) {
    const int i = static_cast<int>(type);
    return kFoodCategories[i >= 0 && i < kItemTypeCount ? static_cast<size_t>(i) : 0];
}

void FoodItemButton::SetButton() {
    Show(lockedIndicator, false);
    Show(selectedIndicator, false);
    Show(equipedIndicator, false);
    const GameData* d = Record();
    if (!d) return;
    ReadOwnership(d->*category_.owned, d->*category_.equipped);
    // The level comes first: an owned variation of a food not yet open shows locked too.
    if (d->level <= category_.lockLevel)
        SetNotREachedState();
    else
        SetOwnedState();
}

void FoodItemButton::SetEntry(int i, const InGameData& catalogue) {
    index = i;
    const size_t type = static_cast<size_t>(category_.itemType);
    const std::vector<Variation>* variations =
        type < catalogue.InGameItems.size() ? &catalogue.InGameItems[type].variations : nullptr;
    if (!variations || i < 0 || static_cast<size_t>(i) >= variations->size()) {
        world().log.Error(std::string("Shop: the catalogue has no ") + category_.name + " variation " +
                          std::to_string(i) + " for tile " + gameObject().name);
        return;
    }
    const Variation& v = (*variations)[static_cast<size_t>(i)];
    price = v.unlockPrice;
    shopModel = v.shopModel;
    if (render) render->sprite = v.shopRender;
    if (unlockPriceText) unlockPriceText->text = PriceText(v.unlockPrice);
}

}  // namespace snackline
