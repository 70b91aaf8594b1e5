// What the win panel, the stacking game and the shop share when they pay coins or flash a notice.
#pragma once

#include <string>

#include "game/data/GameData.h"
#include "platform/Component.h"
#include "platform/UI.h"

namespace snackline {

// The coins go into the record (the total saturates; a negative amount pays nothing), the coins event
// records the new total, and the counter counts up to it over a second. Returns the record paid, or
// null where there is none.
GameData* PayCoins(platform::World& world, int coins, platform::Text* counter);

// The notice fades in over 0.2 s, stays 0.5 s and is gone at once: the end is owner's timed call
// `hideName` (a zero-length tween would apply at once whatever its delay).
void FlashNotice(platform::Component& owner, platform::Image* notice, const std::string& hideName);

}  // namespace snackline
