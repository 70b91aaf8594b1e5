// The starting values of the progress record for a new player.
#include "game/save/GameData.h"

namespace snackline {

GameData GameData::Fresh(int panCount, int handCount) {
    GameData data;
    data.coins = 1;
    data.level = 1;
    data.currentOngoingItem = ItemType::PIZZA;
    data.nextItemToGo = ItemType::DONUT;
    // Variation 0 of every food, pan 0 and hand 0 are owned from the start; the shops rely on it.
    for (auto* owned : {&data.unlockedPizzas, &data.unlockedDonuts, &data.unlockedHotDogs, &data.unlockedBurgers,
                        &data.unlockedCoffee, &data.unlockedPans, &data.unlockedHands}) {
        owned->push_back(0);
    }
    data.pansData.resize(panCount > 0 ? static_cast<size_t>(panCount) : 0);
    data.handsData.resize(handCount > 0 ? static_cast<size_t>(handCount) : 0);
    data.music = true;
    data.sound = true;
    data.vibration = true;
    return data;
}

}  // namespace snackline
