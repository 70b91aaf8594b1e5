// The player's progress record: wallet, level, food rotation, owned and equipped food variations,
// hands and pans with their video-unlock progress, and the three settings. DataManager owns the one
// live copy; every other module reads and writes its fields in place. The field order is the key
// order of the save file's JSON, so do not reorder or insert fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameTypes.h"

namespace snackline {

// Video-unlock progress of one hand or pan. The list position, not `index`, ties an entry to its
// catalogue entry; `index` is stored only (always 0 in records the game makes).
template <class Tag>
struct UnlockProgress {
    int32_t index = 0;
    int32_t watchedVideos = 0;

    bool operator==(const UnlockProgress&) const = default;
};
using HandData = UnlockProgress<struct HandTag>;
using PanData = UnlockProgress<struct PanTag>;

// Default construction gives the bare record: every number 0, every flag false, every list empty.
struct GameData {
    int32_t coins = 0;
    int32_t level = 0;
    int32_t keys = 0;
    int32_t currentLevelCoins = 0;
    int32_t levelindexToSpawn = 0;
    ItemType currentOngoingItem = ItemType::PIZZA;
    ItemType nextItemToGo = ItemType::PIZZA;
    bool allPizzasUnlockedBool = false;
    int32_t currentSelectedPizza = 0;
    std::vector<int32_t> unlockedPizzas;
    bool allDonutsUnlockedBool = false;
    int32_t currentSelectedDonut = 0;
    std::vector<int32_t> unlockedDonuts;
    bool allHotdogsUnlockedBool = false;
    int32_t currentSelectedHotDog = 0;
    std::vector<int32_t> unlockedHotDogs;
    bool allBurgerUnlockedBool = false;
    int32_t currentSelectedBurger = 0;
    std::vector<int32_t> unlockedBurgers;
    bool allCoffeeUnlockedBool = false;
    int32_t currentSelectedCoffee = 0;
    std::vector<int32_t> unlockedCoffee;
    bool allPansUnlockedBool = false;
    int32_t currentPanSelected = 0;
    std::vector<int32_t> unlockedPans;
    std::vector<PanData> pansData;
    bool allHandsUnlockedBool = false;
    int32_t currentSelectedHand = 0;
    std::vector<int32_t> unlockedHands;
    std::vector<HandData> handsData;
    bool music = false;
    bool sound = false;
    bool vibration = false;

    // The starting record of a new player: 1 coin, level 1, pizza then donut, variation 0, hand 0
    // and pan 0 owned, one zero progress entry per catalogue pan and hand, all settings on.
    static GameData Fresh(int panCount, int handCount);

    bool operator==(const GameData&) const = default;
};

// JSON of the record, every field, keys in field order. Compact by default: the innermost layer of
// the save file. With indent >= 0, spread over lines for people to read.
std::string ToJsonText(const GameData& data, int indent = -1);

// Reads a record from JSON: keys in any order, unknown keys ignored, absent keys keep their bare
// value. A value of the wrong type or range costs only its own field, which takes its value from
// the fresh record (GameData::Fresh; no hand or pan entries) and is described in `fieldErrors`
// (the key in quotes, what was expected, what was found); so does a level below 1 (or none), which
// reads as 1. nullopt only when the text as a whole is not a JSON object. Never throws.
std::optional<GameData> FromJsonText(std::string_view text, std::vector<std::string>* fieldErrors = nullptr);

// Same as above, as the hook GameSaver::Load finds by argument lookup: on success `out` becomes the
// record, `fieldErrors` its damaged fields, and true is returned; on failure both are left untouched.
bool FromJsonText(std::string_view text, GameData& out, std::vector<std::string>& fieldErrors);

}  // namespace snackline
