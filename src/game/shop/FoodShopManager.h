// The five food categories of the shop's food tab: one design bound to each food type's row of the
// category table (owned list, equipped index, lock level, name). A manager refreshes its tiles from
// the progress record and the catalogue, handles their presses by state, and buys the tile pressed last.
#pragma once

#include <vector>

#include "game/shop/FoodItemButtons.h"
#include "platform/Component.h"

namespace snackline {

class ShopManager;

class FoodShopManager : public platform::Component {
public:
    ShopManager* shopManager = nullptr;
    std::vector<FoodItemButton*> panelButtons;  // the category's tiles; position i shows variation i
    platform::Button* currentClickedItemButton = nullptr;
    FoodItemButton* currentClickedScript = nullptr;  // pressed last, or the equipped tile after a refresh
    FoodItemButton* prevClickedScript = nullptr;

    const FoodShopCategory& category() const { return category_; }

    // Rebuilds every tile; for the food type being played it also gives back the highlight, the
    // benefit display and the preview of the equipped variation.
    void SetButtons();
    // The press of any tile of the category (the UI's selected object is the tile just pressed).
    void OnItemButtonClickedHandler();
    // Buys currentClickedScript: with coins short the notice and no change; otherwise owned, equipped,
    // paid, saved and refreshed, and the detail area shows the benefit. A tile that is not for sale
    // (locked, or owned already, as after a second fast tap) is never charged.
    void OnBuyButtonClicked();

    // Makes tile the one the food detail area and the preview describe, without equipping it, as its
    // page comes into view: a locked tile tells its opening level, one for sale offers BUY, the equipped
    // one says so, a bought one only shows its model.
    void Describe(FoodItemButton* tile);

    void ItemButtonLocked();
    void ItemButtonUnlocked();
    void ItemButtonBought();
    void ItemButtonEquiped();

protected:
    explicit FoodShopManager(ItemType type) : category_(FoodCategory(type)) {}

private:
    void Press(FoodItemButton* tile);
    const FoodShopCategory& category_;
};

class PizzaShopManager : public FoodShopManager {
public:
    PizzaShopManager() : FoodShopManager(ItemType::PIZZA) {}
};
class DonutShopManager : public FoodShopManager {
public:
    DonutShopManager() : FoodShopManager(ItemType::DONUT) {}
};
class HotDogShopManager : public FoodShopManager {
public:
    HotDogShopManager() : FoodShopManager(ItemType::HOTDOG) {}
};
class BurgerShopManager : public FoodShopManager {
public:
    BurgerShopManager() : FoodShopManager(ItemType::BURGER) {}
};
class CoffeeShopManager : public FoodShopManager {
public:
    CoffeeShopManager() : FoodShopManager(ItemType::COFFEE) {}
};

}  // namespace snackline
