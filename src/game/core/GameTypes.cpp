// Names of the shared enumerations.
#include "game/core/GameTypes.h"

namespace snackline {

namespace {

// In ItemType order: the events stream's name and the one the player reads.
struct FoodNames {
    const char* event;
    const char* display;
};
constexpr FoodNames kFoodNames[kItemTypeCount] = {
    {"PIZZA", "PIZZA"}, {"DONUT", "DONUT"}, {"HOTDOG", "HOT DOG"}, {"BURGER", "BURGER"}, {"COFFEE", "COFFEE"}};

const FoodNames* NamesOf(ItemType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kItemTypeCount ? &kFoodNames[i] : nullptr;
}

}  // namespace

const char* ItemTypeName(ItemType type) {
    const FoodNames* n = NamesOf(type);
    return n ? n->event : "UNKNOWN";
}

const char* FoodDisplayName(ItemType type) {
    const FoodNames* n = NamesOf(type);
    return n ? n->display : "FOOD";
}

}  // namespace snackline
