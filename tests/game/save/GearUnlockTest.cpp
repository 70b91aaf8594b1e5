// Hands and pans by kind: which are still locked, and an outright grant that touches only its own kind's
// lists and leaves the record alone when the catalogue or the progress list has no such entry.
#include <gtest/gtest.h>

#include <vector>

#include "game/save/GearUnlock.h"

namespace snackline {
namespace {

InGameData Catalogue() {
    InGameData data;
    data.inGameHands.resize(3);
    data.inGamePans.resize(2);
    for (auto& hand : data.inGameHands) hand.unlockingVideos = 4;
    for (auto& pan : data.inGamePans) pan.unlockingVideos = 2;
    return data;
}

TEST(GearUnlock, LockedGearIsEveryCatalogueIndexNotOwned) {
    const InGameData data = Catalogue();
    GameData record = GameData::Fresh(2, 3);
    EXPECT_EQ(LockedGear(record, data, GearKind::HAND), (std::vector<int>{1, 2}));
    EXPECT_EQ(LockedGear(record, data, GearKind::PAN), (std::vector<int>{1}));
    record.unlockedHands = {2, 7};  // an index past the catalogue locks nothing
    record.unlockedPans = {1, 0};
    EXPECT_EQ(LockedGear(record, data, GearKind::HAND), (std::vector<int>{0, 1}));
    EXPECT_TRUE(LockedGear(record, data, GearKind::PAN).empty());
}

TEST(GearUnlock, GrantsOnlyItsOwnKind) {
    const InGameData data = Catalogue();
    GameData hands = GameData::Fresh(2, 3);
    ASSERT_TRUE(UnlockGear(hands, data, GearKind::HAND, 2));
    GameData want = GameData::Fresh(2, 3);
    want.handsData[2].watchedVideos = 4;
    want.unlockedHands = {0, 2};
    want.currentSelectedHand = 2;
    EXPECT_EQ(hands, want);

    GameData pans = GameData::Fresh(2, 3);
    ASSERT_TRUE(UnlockGear(pans, data, GearKind::PAN, 1));
    want = GameData::Fresh(2, 3);
    want.pansData[1].watchedVideos = 2;
    want.unlockedPans = {0, 1};
    want.currentPanSelected = 1;
    EXPECT_EQ(pans, want);
}

TEST(GearUnlock, NoEntryChangesNothing) {
    const InGameData data = Catalogue();
    struct Case {
        GearKind kind;
        int index;
        int handEntries, panEntries;
    };
    const Case cases[] = {{GearKind::HAND, 3, 4, 2},   // past the catalogue
                          {GearKind::HAND, 2, 2, 2},   // past a short progress list
                          {GearKind::PAN, 1, 3, 1},    // the same for pans
                          {GearKind::PAN, -1, 3, 2}};  // before the start
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        GameData record = GameData::Fresh(c.panEntries, c.handEntries);
        const GameData before = record;
        EXPECT_FALSE(UnlockGear(record, data, c.kind, c.index));
        EXPECT_EQ(record, before);
    }
}

}  // namespace
}  // namespace snackline
