// FoodShopManager: refresh, press by state and purchase, shared by the five food types.
#include "game/shop/FoodShopManager.h"

#include <algorithm>

#include "game/save/DataManager.h"
#include "game/shop/ShopManager.h"
#include "game/shop/TilePress.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace snackline {

// Fills each tile from the catalogue and the progress record, then points currentClickedScript at
// the equipped one. Position in panelButtons is the variation index, so an equipped value of 2
// picks panelButtons[2]. Null slots are skipped, and with no equipped tile among them the previous
// current tile stays.
void FoodShopManager::SetButtons() {
    GameData* d = DataManager::Record();
    if (!shopManager || !shopManager->InGameData || !d) return;
    for (size_t i = 0; i < panelButtons.size(); ++i) {
        FoodItemButton* tile = panelButtons[i];
        if (!tile) continue;
        tile->SetEntry(static_cast<int>(i), *shopManager->InGameData);
        tile->SetButton();
        tile->SetPressHandler([this] { OnItemButtonClickedHandler(); });
        if (static_cast<int>(i) != d->*category_.equipped) continue;
        currentClickedItemButton = tile->button();
        currentClickedScript = tile;
        // Only the category of the food being played touches the shop-wide highlight and preview,
        // so refreshing another category leaves them alone. ItemButtonEquiped reads
        // currentClickedScript, which is why that is set first.
        if (d->currentOngoingItem == category_.itemType) {
            shopManager->currentSelectedScriptGlobal = tile;
            tile->Selected();
            ItemButtonEquiped();
        }
    }
}

void FoodShopManager::OnItemButtonClickedHandler() {
    // The cast gives null when the pressed object is not a food tile, and the press is then logged
    // and dropped.
    auto* tile = dynamic_cast<FoodItemButton*>(ItemButton::Pressed(world()));
    if (!tile) {
        world().log.Error(std::string("Shop: a ") + category_.name + " press without its tile selected");
        return;
    }
    ShopManager::ClickFeedback();
    Press(tile);
}

void FoodShopManager::Press(FoodItemButton* tile) {
    PressTile(*this, tile);
}

void FoodShopManager::Describe(FoodItemButton* tile) {
    if (!tile || !shopManager) return;
    // The current tile is set before the switch because the ItemButton handlers read it, and
    // OnBuyButtonClicked later buys that same tile.
    currentClickedItemButton = tile->button();
    currentClickedScript = tile;
    shopManager->OnItemButtonClickedHandler(tile);
    switch (tile->state) {
        case ButtonState::LOCKED:
            ItemButtonLocked();
            break;
        case ButtonState::UNLOCKED:
            ItemButtonUnlocked();
            break;
        case ButtonState::EQUIPED:
            ItemButtonEquiped();
            break;
        case ButtonState::BOUGHT:
            shopManager->ShowNoDetail();
            shopManager->Load3DViewer(tile->shopModel);
            break;
    }
}

void FoodShopManager::ItemButtonLocked() {
    if (!shopManager || !currentClickedScript) return;
    // The lock level itself is still locked, so the message names the next one: a burger, with
    // lock level 30, opens at 31.
    shopManager->ShowUnlockedAtMsg(FoodDisplayName(category_.itemType), category_.OpeningLevelText());
    shopManager->Load3DViewer(currentClickedScript->shopModel);
}

void FoodShopManager::ItemButtonUnlocked() {
    if (!shopManager || !currentClickedScript) return;
    shopManager->SetBuyPrice(currentClickedScript->price);
    shopManager->ShowUnlockButtons();
    shopManager->Load3DViewer(currentClickedScript->shopModel);
}

void FoodShopManager::ItemButtonBought() {
    GameData* d = DataManager::Record();
    if (!shopManager || !currentClickedScript || !d) return;
    FoodItemButton* tile = currentClickedScript;
    d->*category_.equipped = tile->index;  // saved when the shop closes
    // Has to follow the write to the record, since the refresh finds the equipped tile by
    // comparing indexes with it.
    SetButtons();
    shopManager->ShowBenefit();
    shopManager->Load3DViewer(tile->shopModel);
}

void FoodShopManager::ItemButtonEquiped() {
    if (!shopManager || !currentClickedScript) return;
    shopManager->ShowBenefit();
    shopManager->Load3DViewer(currentClickedScript->shopModel);
}

void FoodShopManager::OnBuyButtonClicked() {
    GameData* d = DataManager::Record();
    FoodItemButton* tile = currentClickedScript;
    if (!shopManager || !tile || !d) return;
    // A reference into the record, so the push_back below changes the player's own list.
    std::vector<int32_t>& owned = d->*category_.owned;
    const bool isOwned = std::find(owned.begin(), owned.end(), tile->index) != owned.end();
    if (isOwned || d->level <= category_.lockLevel) {
        // The buy button is only shown for a tile for sale; a late second tap finds it owned.
        world().log.Info(std::string("Shop: ") + category_.name + " " + std::to_string(tile->index) +
                         " is not for sale");
        return;
    }
    // Having exactly the price is enough: 300 coins buy a tile at 300, 299 do not. A negative
    // price is refused here too, whatever the coins.
    if (d->coins < tile->price || tile->price < 0) {
        shopManager->NotEnoughCoinsDialogue();
        return;
    }
    owned.push_back(tile->index);
    d->*category_.equipped = tile->index;
    shopManager->CutCoins(tile->price);
    world().events.Emit(
        "shop_buy",
        {{"food", category_.name}, {"variation", tile->index}, {"price", tile->price}, {"coins", d->coins}});
    // Saving comes after the tile is added, equipped and paid for, so that it covers all three
    // changes.
    if (DataManager* dm = DataManager::Instance()) dm->SaveData();
    // When another food is being played, this refresh skips its highlight branch, so the lines
    // below set the highlight and preview themselves. They come after it because SetButton hides
    // every tile's selectedIndicator.
    SetButtons();
    // Whatever food is being played, the bought tile stays highlighted and its buy button goes.
    shopManager->currentSelectedScriptGlobal = tile;
    tile->Selected();
    shopManager->ShowBenefit();
    shopManager->Load3DViewer(tile->shopModel);
    shopManager->Celebrate();
}

}  // namespace snackline
