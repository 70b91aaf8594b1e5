// What the win panel, the stacking game and the shop share when they pay coins, count them on the
// counter, flash a notice or ask whether to watch a video.
#pragma once

#include <string>

#include "game/save/GameData.h"
#include "platform/Component.h"
#include "platform/Tween.h"
#include "platform/UI.h"

namespace snackline {

// The number on a coin counter. A count goes up through the numbers between the one shown and the new
// total and ends on the total; a count started while another runs takes over from the number shown, so
// the text never goes back. (A tween of the text itself would change its characters one by one, showing
// numbers outside the two: 291, 391, 311.)
class CoinCounter : public platform::Component {
public:
    // The counter of `text`: added to its object on first use, it goes with the object.
    static CoinCounter& Of(platform::Text& text);
    // Counts up to `total` over `seconds`; a total below the number shown is set at once.
    void CountTo(int total, float seconds);
    // Shows `value` at once, ending any count.
    void Set(int value);

private:
    platform::TweenHandle count_;
};

// The coins go into the record (the total saturates; a negative amount pays nothing), the coins event
// records the new total, and the counter counts up to it over a second. Returns the record paid, or
// null where there is none.
GameData* PayCoins(int coins, platform::Text* counter);

// The notice fades in over 0.2 s, stays 1.6 s and is gone at once: the end is owner's timed call
// `hideName` (a zero-length tween would apply at once whatever its delay). Flashing it again while it
// shows keeps it up for the full time from then.
void FlashNotice(platform::Component& owner, platform::Image* notice, const std::string& hideName);

// What the watch-a-video question says the video gives.
// The multiplied claim: "WATCH A VIDEO FOR 3× = 150 COINS?".
std::string MultiplierVideoQuestion(int multiplier, int coins);
// A coin reward: "WATCH A VIDEO FOR 50 COINS?".
std::string CoinsVideoQuestion(int coins);
// A hand or pan given outright (`gear` "hand" or "pan"): "WATCH A VIDEO TO UNLOCK THIS HAND?".
std::string UnlockVideoQuestion(const std::string& gear);
// One of the videos that unlock it: the count this video makes, of those needed ("... THIS HAND 2/3?").
std::string UnlockVideoQuestion(const std::string& gear, int watchedAfter, int needed);

}  // namespace snackline
