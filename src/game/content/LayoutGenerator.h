// The level designers' layout generator: a first draft of a level for a food type, written in the
// content format as levels/<name>.json holds it. Rows of two gates side by side (the better one the next
// step of the food's preparation, the worse one a lesser gate, a trap or a hurdle), food lines leading
// into them and hurdles that ask for a steer; the rows come closer, the worse sides harsher and the
// hurdles more frequent as the difficulty rises. The course geometry is kept: the free stretch before
// the finish holds the longest chain, and the level end's plates and meter fit what can be carried.
// The same request gives the same bytes on every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/GameTypes.h"

namespace snackline {

struct LayoutRequest {
    ItemType food = ItemType::PIZZA;
    uint64_t seed = 1;
    int difficulty = 5;  // 1 (a gentle first level) to 10
    int length = 0;      // units from the start to the finish line; 0: chosen by the difficulty
};

inline constexpr int kMinDifficulty = 1;
inline constexpr int kMaxDifficulty = 10;
inline constexpr int kMinLayoutLength = 200;
inline constexpr int kMaxLayoutLength = 3000;

struct GeneratedLayout {
    std::string json;   // the layout file's text, ending in a newline; empty on an error
    std::string error;  // why the request cannot be met (a difficulty or length out of range)
};

GeneratedLayout GenerateLayout(const LayoutRequest& request);

// The food type named on a command line ("pizza" or "PIZZA"); nullopt for any other word.
std::optional<ItemType> FoodNamed(const std::string& name);

}  // namespace snackline
