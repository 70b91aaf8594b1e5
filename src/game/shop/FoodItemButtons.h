// The food tiles of the shop, one class per food type, and what tells the five food categories apart:
// where their owned and equipped variations sit in the progress record and the level through which
// their tiles stay locked. A food tile is locked while the player's level has not passed its food's
// lock level, even when owned; otherwise it is equipped, bought or for sale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/GameTypes.h"
#include "game/save/GameData.h"
#include "game/shop/ItemButton.h"

namespace snackline {

struct FoodShopCategory {
    ItemType itemType;
    const char* name;  // in the log and the events: "Donut" (the player reads FoodDisplayName)
    int lockLevel;     // tiles are LOCKED while the player's level is at most this
    std::vector<int32_t> GameData::*owned;
    int32_t GameData::*equipped;

    // The level at which the category opens, as the unlock-at message writes it: "11".
    std::string OpeningLevelText() const { return std::to_string(lockLevel + 1); }
};

// The category of a food type (pizza for a value outside the enum).
const FoodShopCategory& FoodCategory(ItemType type);

class FoodItemButton : public ItemButton {
public:
    const FoodShopCategory& category() const { return category_; }

    void SetButton() override;
    // Variation i of the category's food: price, preview model, picture and price text.
    void SetEntry(int i, const InGameData& catalogue) override;

protected:
    explicit FoodItemButton(ItemType type) : category_(FoodCategory(type)) { itemType = type; }

private:
    const FoodShopCategory& category_;
};

class PizzaItemButton : public FoodItemButton {
public:
    PizzaItemButton() : FoodItemButton(ItemType::PIZZA) {}
};
class DonutItemButton : public FoodItemButton {
public:
    DonutItemButton() : FoodItemButton(ItemType::DONUT) {}
};
class HotDogItemButton : public FoodItemButton {
public:
    HotDogItemButton() : FoodItemButton(ItemType::HOTDOG) {}
};
class BurgerItemButton : public FoodItemButton {
public:
    BurgerItemButton() : FoodItemButton(ItemType::BURGER) {}
};
class CoffeeShopButton : public FoodItemButton {
public:
    CoffeeShopButton() : FoodItemButton(ItemType::COFFEE) {}
};

}  // namespace snackline
