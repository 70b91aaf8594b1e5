// Shared enumerations of the game: food types, level states and shop tile states.
// Stored as plain ints in the save file and the catalogue, so the values are fixed.
#pragma once

namespace snackline {

enum class ItemType : int { PIZZA = 0, DONUT = 1, HOTDOG = 2, BURGER = 3, COFFEE = 4 };
inline constexpr int kItemTypeCount = 5;

enum class GameState : int { IDLE = 1, PLAY = 2, OVER = 3 };

enum class ButtonState : int { LOCKED = 1, UNLOCKED = 2, BOUGHT = 3, EQUIPED = 4 };

// Upper-case name of a food type as the events stream writes it ("PIZZA"...); "UNKNOWN" outside the enum.
const char* ItemTypeName(ItemType type);
// The food's name as the player reads it, in words ("HOT DOG"); "FOOD" outside the enum.
const char* FoodDisplayName(ItemType type);

}  // namespace snackline
