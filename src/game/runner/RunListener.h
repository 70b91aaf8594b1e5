// What the runner tells the level flow above it, and the two things it asks of it. The scene's
// GameManager implements it; the runner holds it as its game manager and never sees the flow itself.
#pragma once

#include "game/core/GameTypes.h"

namespace snackline {

class RunListener {
public:
    virtual ~RunListener() = default;

    // The level is running (the state PLAY): only then does the runner move.
    virtual bool IsPlaying() const = 0;
    // The food type in play.
    virtual ItemType currentFood() const = 0;

    // The cash in hand rose or fell by value (for the floating plus and minus texts).
    virtual void MoneyIncreased(int value) = 0;
    virtual void MoneyDecreased(int value) = 0;
    // A sell hurdle turned an item into coins (already added to the record).
    virtual void AddCoinsDuringLevel(int value) = 0;
    // The runner reached the money meter.
    virtual void GameOver() = 0;
    // The money-meter climb ended: the win flow starts.
    virtual void LevelComplete() = 0;
};

}  // namespace snackline
