// What every category of the shop does when one of its tiles is pressed.
#pragma once

#include "game/shop/ItemButton.h"
#include "game/shop/ShopManager.h"

namespace snackline {

// The tile becomes the category's current one, the shop moves its highlight to it, then the category's
// handler for the tile's state runs.
template <class Category, class Tile>
void PressTile(Category& category, Tile* tile) {
    category.prevClickedScript = category.currentClickedScript;
    category.currentClickedItemButton = tile->button();
    category.currentClickedScript = tile;
    if (category.shopManager) category.shopManager->OnItemButtonClickedHandler(tile);
    switch (tile->state) {
        case ButtonState::LOCKED:
            category.ItemButtonLocked();
            break;
        case ButtonState::UNLOCKED:
            category.ItemButtonUnlocked();
            break;
        case ButtonState::BOUGHT:
            category.ItemButtonBought();
            break;
        case ButtonState::EQUIPED:
            category.ItemButtonEquiped();
            break;
    }
}

}  // namespace snackline
