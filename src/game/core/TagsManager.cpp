// Tag lookups for content validation.
#include "game/core/TagsManager.h"

#include <array>

namespace snackline {

bool TagsManager::IsKnownTag(const std::string& tag) {
    const std::array<const std::string*, 31> all = {
        &adCheck, &inGameAd, &item, &takeAwayHurdle, &destroyHurdle, &breakSeriesHurdle, &sellHurdle, &ground,
        &turnLeft, &turnRight, &jump, &stairs, &endWalk, &umbrella, &checkPassage, &openGate, &dance, &pierce,
        &sauce, &sauce2, &bake, &ingredients, &ingredients2, &props, &thinCrust, &thickCrust, &endLevel,
        &disperseItems, &moneyMeterTile, &moneyMeter, &player};
    for (const std::string* t : all)
        if (*t == tag) return true;
    return false;
}

bool TagsManager::IsGateTag(const std::string& tag) {
    return tag == pierce || tag == sauce || tag == sauce2 || tag == bake || tag == ingredients ||
           tag == ingredients2 || tag == props || tag == thinCrust || tag == thickCrust;
}

}  // namespace snackline
