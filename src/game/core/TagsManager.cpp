// Tag lookups for the contact handlers and the content check.
#include "game/core/TagsManager.h"

#include <algorithm>
#include <array>

namespace snackline {

// Answers whether a tag belongs to the preparation gates or to the wider tag table, by exact,
// case-sensitive comparison. The gate list is built on the first call and both checks consult it,
// so a tag added there becomes known as well.
const std::vector<std::string>& TagsManager::GateTags() {
    static const std::vector<std::string> tags = {pierce,       sauce, sauce2,    bake,      ingredients,
                                                  ingredients2, props, thinCrust, thickCrust};
    return tags;
}

bool TagsManager::IsGateTag(const std::string& tag) {
    const std::vector<std::string>& gates = GateTags();
    return std::find(gates.begin(), gates.end(), tag) != gates.end();
}

bool TagsManager::IsKnownTag(const std::string& tag) {
    // Pointers spare copying the strings. The size must match the entries: one set too large would
    // leave null pointers that the loop dereferences.
    const std::array<const std::string*, 22> others = {
        &adCheck,       &inGameAd,       &item,         &takeAwayHurdle, &destroyHurdle, &breakSeriesHurdle,
        &sellHurdle,    &ground,         &turnLeft,     &turnRight,      &jump,          &stairs,
        &endWalk,       &umbrella,       &checkPassage, &openGate,       &dance,         &endLevel,
        &disperseItems, &moneyMeterTile, &moneyMeter,   &player};
    for (const std::string* t : others)
        if (*t == tag) return true;
    return IsGateTag(tag);
}

}  // namespace snackline
