// Gear lists by kind: hands and pans differ only in which record and catalogue lists they use.
#include "game/save/GearUnlock.h"

#include <algorithm>
#include <cstdint>

namespace snackline {

namespace {

// The result refers to the record's own list, so it lasts only as long as the record. Its entries
// are catalogue indices in the order they were granted, not sorted.
const std::vector<int32_t>& Owned(const GameData& record, GearKind kind) {
    return kind == GearKind::HAND ? record.unlockedHands : record.unlockedPans;
}

// A template because the two progress lists have different element types. The pointer leads into
// the vector itself, so it must be used before that list can grow.
template <class Progress>
int32_t* WatchedVideos(std::vector<Progress>& progress, int index) {
    return index >= 0 && index < static_cast<int>(progress.size()) ? &progress[index].watchedVideos : nullptr;
}

}  // namespace

const std::vector<InGameHand>& GearCatalogue(const InGameData& catalogue, GearKind kind) {
    return kind == GearKind::HAND ? catalogue.inGameHands : catalogue.inGamePans;
}

std::vector<int> LockedGear(const GameData& record, const InGameData& catalogue, GearKind kind) {
    const std::vector<int32_t>& owned = Owned(record, kind);
    std::vector<int> locked;
    // With four catalogue entries and an owned list of 2, 0 this gives 1, 3; owned indices outside
    // the catalogue are simply never matched.
    for (int i = 0; i < static_cast<int>(GearCatalogue(catalogue, kind).size()); ++i)
        if (std::find(owned.begin(), owned.end(), i) == owned.end()) locked.push_back(i);
    return locked;
}

bool UnlockGear(GameData& record, const InGameData& catalogue, GearKind kind, int index) {
    const std::vector<InGameHand>& entries = GearCatalogue(catalogue, kind);
    const bool hand = kind == GearKind::HAND;
    int32_t* watched = hand ? WatchedVideos(record.handsData, index) : WatchedVideos(record.pansData, index);
    // Both lists are checked before the first write, which keeps a refusal free of side effects. A
    // negative index is already caught as a null `watched`.
    if (!watched || index >= static_cast<int>(entries.size())) return false;
    *watched = entries[index].unlockingVideos;
    (hand ? record.unlockedHands : record.unlockedPans).push_back(index);
    (hand ? record.currentSelectedHand : record.currentPanSelected) = index;
    return true;
}

}  // namespace snackline
