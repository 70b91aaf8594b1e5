// Names of the shared enumerations.
#include "game/core/GameTypes.h"

namespace snackline {

const char* ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::PIZZA:
            return "PIZZA";
        case ItemType::DONUT:
            return "DONUT";
        case ItemType::HOTDOG:
            return "HOTDOG";
        case ItemType::BURGER:
            return "BURGER";
        case ItemType::COFFEE:
            return "COFFEE";
    }
    return "UNKNOWN";
}

const char* FoodDisplayName(ItemType type) {
    switch (type) {
        case ItemType::PIZZA:
            return "PIZZA";
        case ItemType::DONUT:
            return "DONUT";
        case ItemType::HOTDOG:
            return "HOT DOG";
        case ItemType::BURGER:
            return "BURGER";
        case ItemType::COFFEE:
            return "COFFEE";
    }
    return "FOOD";
}

}  // namespace snackline
