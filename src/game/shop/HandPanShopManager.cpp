// HandPanShopManager: refresh, press by state and the video reward, shared by hands and pans.
#include "game/shop/HandPanShopManager.h"

#include <algorithm>
#include <cstdint>

#include "game/audio/AudioSystem.h"
#include "game/save/DataManager.h"
#include "game/shop/ShopManager.h"
#include "game/shop/TilePress.h"
#include "game/ui/Rewards.h"
#include "game/ui/UIManagerHelpers.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace snackline {

namespace {

using ui_detail::Show;

}  // namespace

// Fills a shop tab with hands or pans and moves an item from counted videos to owned and equipped.
// SetButtons is the common refresh: it reads the catalogue and the progress record, so
// ItemButtonBought and GiveReward change the record first and call it afterwards.
// currentClickedScript is the shared state: the refresh points it at the equipped tile, Describe
// points it at another, and VideoQuestion and GiveReward read it to know which item a video counts
// for. The member pointers in category_ pick the lists and fields, so nothing here branches on
// hand or pan.
void HandPanShopManager::SetButtons() {
    GameData* d = DataManager::Record();
    if (!shopManager || !shopManager->InGameData || !d) return;
    for (size_t i = 0; i < panelButtons.size(); ++i) {
        HandPanItemButton* tile = panelButtons[i];
        if (!tile) continue;
        // SetEntry comes first because it sets the tile's index, by which SetButton then looks the
        // tile up in the record.
        tile->SetEntry(static_cast<int>(i), *shopManager->InGameData);
        tile->SetButton();
        tile->SetPressHandler([this] { OnItemButtonClickedHandler(); });
        // When the equipped number matches no tile, nothing is highlighted here and the
        // currentClicked fields keep their earlier values.
        if (static_cast<int>(i) != d->*category_.equipped) continue;
        shopManager->currentSelectedScriptGlobal = tile;
        tile->Selected();
        currentClickedItemButton = tile->button();
        currentClickedScript = tile;
        ItemButtonEquiped();
    }
}

void HandPanShopManager::OnItemButtonClickedHandler() {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayUISingle(audio->buttonClick);
    // The tile is found through the UI's selected object, not passed in. The cast gives null for a
    // food tile as well as for no selection.
    auto* tile = dynamic_cast<HandPanItemButton*>(ItemButton::Pressed(world()));
    if (!tile) {
        world().log.Error(std::string("Shop: a ") + category_.name + " press without its tile selected");
        return;
    }
    PressTile(*this, tile);
}

// UNLOCKED means on offer for videos and not owned yet, so this shows the free button and not the
// benefit.
void HandPanShopManager::ItemButtonUnlocked() {
    ShowUnlockButtons();
    if (shopManager && currentClickedScript) shopManager->Load3DViewer(currentClickedScript->shopModel);
}

void HandPanShopManager::ItemButtonBought() {
    GameData* d = DataManager::Record();
    HandPanItemButton* tile = currentClickedScript;
    if (!d || !tile) return;
    d->*category_.equipped = tile->index;  // saved when the shop closes
    // The refresh highlights whatever the record names as equipped, so the new index has to be
    // written before it runs.
    SetButtons();
    ShowBenefit();
    if (shopManager) shopManager->Load3DViewer(tile->shopModel);
}

void HandPanShopManager::ItemButtonEquiped() {
    ShowBenefit();
    if (shopManager && currentClickedScript) shopManager->Load3DViewer(currentClickedScript->shopModel);
}

void HandPanShopManager::ShowUnlockButtons() {
    Show(unlockButtons, true);
    Show(buttonBenefit, false);
}

void HandPanShopManager::ShowBenefit() {
    Show(unlockButtons, false);
    Show(buttonBenefit, true);
}

void HandPanShopManager::OnFreeButtonClicked() {
    if (!shopManager) return;
    // The question is worded now, but GiveReward runs only after the video and reads
    // currentClickedScript at that moment.
    shopManager->AskForVideo(VideoQuestion(), [this] { GiveReward(); });
}

std::string HandPanShopManager::VideoQuestion() const {
    // The count this video makes of the ones needed, as GiveReward will count it: at least one video is
    // needed, and the count shown never passes the number needed.
    GameData* d = DataManager::Record();
    const InGameData* catalogue = shopManager ? shopManager->InGameData.get() : nullptr;
    const int i = currentClickedScript ? currentClickedScript->index : -1;
    // Without a record, a catalogue or a valid tile index (-1 stands for no tile) the question is
    // asked without a count.
    if (!d || !catalogue || i < 0 || static_cast<size_t>(i) >= (catalogue->*category_.catalogue).size())
        return UnlockVideoQuestion(category_.name);
    const int needed = std::max(1, (catalogue->*category_.catalogue)[static_cast<size_t>(i)].unlockingVideos);
    const int32_t* watched = category_.watchedVideos(*d, i);
    // The clamp leaves room for the video about to be watched. With 3 needed, a count of 1 asks
    // 2/3 and a count of 5 is held at 2 and asks 3/3. A catalogue count of 0 is raised to 1 above
    // and asks 1/1.
    const int before = watched ? std::clamp(*watched, 0, needed - 1) : 0;
    return UnlockVideoQuestion(category_.name, before + 1, needed);
}

void HandPanShopManager::GiveReward() {
    GameData* d = DataManager::Record();
    if (!d || !shopManager || !shopManager->InGameData || !currentClickedScript) return;
    const int i = currentClickedScript->index;
    const std::vector<InGameHand>& items = (*shopManager->InGameData).*category_.catalogue;
    int32_t* watched = category_.watchedVideos(*d, i);
    if (!watched || i < 0 || static_cast<size_t>(i) >= items.size()) {
        world().log.Error(std::string("Shop: no ") + category_.name + " " + std::to_string(i) + " to reward");
        return;
    }
    std::vector<int32_t>& owned = d->*category_.owned;
    if (std::find(owned.begin(), owned.end(), i) != owned.end()) {
        // Only a tile still to unlock offers the video; a reward arriving after the unlock counts nothing.
        world().log.Info(std::string("Shop: ") + category_.name + " " + std::to_string(i) + " is owned already");
        return;
    }
    const int required = items[static_cast<size_t>(i)].unlockingVideos;
    *watched = *watched < INT32_MAX ? *watched + 1 : *watched;
    // With 3 required, a count going from 2 to 3 unlocks the item. A required count of 0 unlocks
    // it on the first video.
    const bool unlocked = *watched >= required;
    if (unlocked) {
        owned.push_back(i);
        d->*category_.equipped = i;  // equipped the moment it unlocks
    }
    world().events.Emit("shop_video",
                        {{"gear", category_.name}, {"index", i}, {"watched", *watched}, {"required", required}});
    // Saved here and not left to the shop's closing, so a watched video is kept even if the shop
    // is never closed normally.
    if (DataManager* dm = DataManager::Instance()) dm->SaveData();
    // Kept in a local because SetButtons moves currentClickedScript to the equipped tile; Describe
    // below would otherwise get that one.
    HandPanItemButton* tile = currentClickedScript;
    SetButtons();
    if (unlocked) {
        shopManager->Celebrate();
        return;
    }
    // The refresh gave the highlight back to the equipped one; the player is still unlocking this one,
    // and the next video is one tap away.
    Describe(tile);
}

void HandPanShopManager::Describe(HandPanItemButton* tile) {
    if (!tile || !shopManager) return;
    currentClickedItemButton = tile->button();
    // Both fields must be set before ItemButtonUnlocked runs, since it loads the preview model
    // from currentClickedScript.
    currentClickedScript = tile;
    shopManager->OnItemButtonClickedHandler(tile);
    if (tile->state == ButtonState::UNLOCKED) {
        ItemButtonUnlocked();
        return;
    }
    Show(unlockButtons, false);
    // An owned tile that is not equipped (BOUGHT) shows neither the free button nor the benefit.
    Show(buttonBenefit, tile->state == ButtonState::EQUIPED);
    shopManager->Load3DViewer(tile->shopModel);
}

void HandPanShopManager::DescribePage(int page) {
    const int perPage = std::max(1, tilesPerPage);
    HandPanItemButton* shown = currentClickedScript;
    // Integer division gives the page from 0: with 3 tiles to a page, tile 4 is on page 2 and
    // stays described there. Coming to page 3 describes tile 6. The lower bound of 1 on perPage
    // keeps this from dividing by zero.
    if (shown && shown->index / perPage == page - 1) return;
    const size_t first = static_cast<size_t>(std::max(0, page - 1) * perPage);
    if (first < panelButtons.size()) Describe(panelButtons[first]);
}

}  // namespace snackline
