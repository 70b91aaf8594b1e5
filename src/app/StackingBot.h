// The autoplay bot's hand in the stacking game: it watches the hanging pizza and swipes when it is over
// the top of the stack; now and then (seeded) it aims far off on purpose, so both endings happen. Its
// choices come from a generator of its own, never from the game's: a replay, which has no bot, then
// draws the game's numbers as the recorded session did.
#pragma once

#include <cstdint>
#include <random>

#include "platform/World.h"

namespace snackline {

class StackingBot {
public:
    explicit StackingBot(uint64_t seed = 0) : rng_(seed) {}
    // Queues this frame's swipe when it is time; true while the stacking game wants the bot's hand
    // (the result panel's buttons are left to the caller).
    bool BeforeFrame(platform::World& world);

private:
    const void* planned_ = nullptr;  // the hanging pizza the current aim is for
    float offset_ = 0.0f;            // where to drop it, from the top of the stack
    std::mt19937_64 rng_;
};

}  // namespace snackline
