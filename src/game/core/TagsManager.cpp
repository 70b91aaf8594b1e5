// Tag lookups for the contact handlers and the content check.
#include "game/core/TagsManager.h"

#include <algorithm>
#include <array>

namespace snackline {

bool TagsManager::IsKnownTag(std::string_view tag) {
    // Holds the non-gate tags only, so a new one must be added here too; raise 22 with it, since a
    // spare slot would be an empty view and make "" known.
    static constexpr std::array<std::string_view, 22> kOthers = {
        adCheck,       inGameAd,       item,         takeAwayHurdle, destroyHurdle, breakSeriesHurdle,
        sellHurdle,    ground,         turnLeft,     turnRight,      jump,          stairs,
        endWalk,       umbrella,       checkPassage, openGate,       dance,         endLevel,
        disperseItems, moneyMeterTile, moneyMeter,   player};
    // Matching is exact and case-sensitive: "Item" passes, "item" does not. "Sauce" is missing
    // from kOthers and passes through IsGateTag.
    return std::ranges::find(kOthers, tag) != kOthers.end() || IsGateTag(tag);
}

}  // namespace snackline
