// The hand and pan tiles of the shop, and what tells the two categories apart: their catalogue list
// and their owned, equipped and watched-video entries in the progress record. Hands and pans are
// unlocked by rewarded videos, never locked by level: a tile is equipped, owned or still to unlock,
// and its price strip shows the videos watched over those required.
#pragma once

#include <cstdint>
#include <vector>

#include "game/save/GameData.h"
#include "game/shop/ItemButton.h"

namespace snackline {

struct HandPanShopCategory {
    const char* name;  // "hand" or "pan", for log lines
    std::vector<InGameHand> InGameData::*catalogue;
    std::vector<int32_t> GameData::*owned;
    int32_t GameData::*equipped;
    // The record's watched-video count of item i, or null when the record has no entry for it.
    int32_t* (*watchedVideos)(GameData& data, int i);
};

const HandPanShopCategory& HandCategory();
const HandPanShopCategory& PanCategory();

class HandPanItemButton : public ItemButton {
public:
    const HandPanShopCategory& category() const { return category_; }

    void SetButton() override;
    // Hand or pan i: preview model, picture and the video progress "{watched}/{required}".
    void SetEntry(int i, const InGameData& catalogue) override;

protected:
    explicit HandPanItemButton(const HandPanShopCategory& category) : category_(category) {}

private:
    const HandPanShopCategory& category_;
};

class HandItemButton : public HandPanItemButton {
public:
    HandItemButton() : HandPanItemButton(HandCategory()) {}
};
class PanItemButton : public HandPanItemButton {
public:
    PanItemButton() : HandPanItemButton(PanCategory()) {}
};

}  // namespace snackline
