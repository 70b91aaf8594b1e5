// The hands tab and the pans tab of the shop: one design bound to either category table. Tiles show
// the videos watched over those required; a completed video counts for the tile pressed last and is
// saved at once, and reaching the count owns and equips the hand or pan. Pressing an owned tile equips it.
#pragma once

#include <string>
#include <vector>

#include "game/shop/HandPanItemButtons.h"
#include "platform/Component.h"

namespace snackline {

class PageSwiper;
class ShopManager;

class HandPanShopManager : public platform::Component {
public:
    ShopManager* shopManager = nullptr;
    std::vector<HandPanItemButton*> panelButtons;   // position i shows hand (or pan) i
    platform::GameObject* unlockButtons = nullptr;  // holds the free button
    platform::GameObject* buttonBenefit = nullptr;
    platform::Button* currentClickedItemButton = nullptr;
    HandPanItemButton* currentClickedScript = nullptr;
    HandPanItemButton* prevClickedScript = nullptr;
    PageSwiper* pages = nullptr;  // the tab's strip of tiles, tilesPerPage to a page
    int tilesPerPage = 3;

    const HandPanShopCategory& category() const { return category_; }

    // Rebuilds every tile and ends with the equipped one highlighted, previewed, with its benefit.
    void SetButtons();
    void OnItemButtonClickedHandler();
    // With a video ready, opens the shop's confirmation with GiveReward as its action.
    void OnFreeButtonClicked();
    // The confirmation's question for currentClickedScript: "WATCH A VIDEO TO UNLOCK THIS HAND 2/3?".
    std::string VideoQuestion() const;
    // One completed video for currentClickedScript: counted, owned and equipped on reaching the
    // catalogue's count, saved, refreshed; the tile stays the one described until it unlocks, which is
    // celebrated. A tile already owned counts nothing.
    void GiveReward();

    // Makes tile the one the tab's detail area and the preview describe, without equipping it (an owned
    // tile shows its benefit), as the page that shows it comes into view.
    void Describe(HandPanItemButton* tile);

    // The page `page` (from 1) came into view: unless the tile described lies on it, its first tile is
    // described instead.
    void DescribePage(int page);

    void ItemButtonLocked() {}  // hands and pans are never locked by level
    void ItemButtonUnlocked();
    void ItemButtonBought();
    void ItemButtonEquiped();
    void ShowUnlockButtons();
    void ShowBenefit();

protected:
    explicit HandPanShopManager(const HandPanShopCategory& category) : category_(category) {}

private:
    const HandPanShopCategory& category_;
};

class HandShopManager : public HandPanShopManager {
public:
    HandShopManager() : HandPanShopManager(HandCategory()) {}
};
class PanShopManager : public HandPanShopManager {
public:
    PanShopManager() : HandPanShopManager(PanCategory()) {}
};

}  // namespace snackline
