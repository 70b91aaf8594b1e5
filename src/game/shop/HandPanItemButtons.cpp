// Hand and pan tiles: the two category tables and the refresh both share.
#include "game/shop/HandPanItemButtons.h"

#include "game/save/DataManager.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace snackline {

namespace {

// Returns a pointer to the counter inside the list, or null when i is outside it: with three
// entries, 2 is found while 3 and -1 give null. The pointer holds only until the list is resized,
// so read it at once.
template <class Progress>
int32_t* WatchedVideos(std::vector<Progress>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)].watchedVideos : nullptr;
}

}  // namespace

// The table is built on the first call and lasts until the program ends, so the returned reference
// stays valid.
const HandPanShopCategory& HandCategory() {
    static const HandPanShopCategory hands{"hand", &InGameData::inGameHands, &GameData::unlockedHands,
                                           &GameData::currentSelectedHand,
                                           [](GameData& d, int i) { return WatchedVideos(d.handsData, i); }};
    return hands;
}

const HandPanShopCategory& PanCategory() {
    static const HandPanShopCategory pans{"pan", &InGameData::inGamePans, &GameData::unlockedPans,
                                          &GameData::currentPanSelected,
                                          [](GameData& d, int i) { return WatchedVideos(d.pansData, i); }};
    return pans;
}

// Unlike a food tile, no level is checked here: ownership alone decides the state. Without a
// record both indicators stay hidden and the state is left as it was.
void HandPanItemButton::SetButton() {
    Show(selectedIndicator, false);
    Show(equipedIndicator, false);
    const GameData* d = Record();
    if (!d) return;
    ReadOwnership(d->*category_.owned, d->*category_.equipped);
    SetOwnedState();
}

void HandPanItemButton::SetEntry(int i, const InGameData& catalogue) {
    index = i;
    const std::vector<InGameHand>& items = catalogue.*category_.catalogue;
    DataManager* data = DataManager::Instance();
    const int32_t* watched = data ? category_.watchedVideos(data->gameDta, i) : nullptr;
    // An index has to exist in both the catalogue and the progress list. Otherwise the tile keeps
    // its former model, picture and text, though index is already set.
    if (i < 0 || static_cast<size_t>(i) >= items.size() || !watched) {
        // When both lack the entry, the message names the progress record.
        world().log.Error(std::string("Shop: no ") + category_.name + " " + std::to_string(i) +
                          (watched ? " in the catalogue" : " in the progress record") + " for tile " +
                          gameObject().name);
        return;
    }
    const InGameHand& item = items[static_cast<size_t>(i)];
    shopModel = item.shopModel;
    if (render) render->sprite = item.shopRender;
    if (unlockPriceText) unlockPriceText->text = VideoProgressText(*watched, item.unlockingVideos);
}

}  // namespace snackline
