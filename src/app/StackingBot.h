// The autoplay bot's hand in the stacking game: it watches the hanging pizza and swipes when it is over
// the top of the stack; now and then (seeded) it aims far off on purpose, so both endings happen.
#pragma once

#include "platform/World.h"

namespace snackline {

class StackingBot {
public:
    // Queues this frame's swipe when it is time; true while the stacking game wants the bot's hand
    // (the result panel's buttons are left to the caller).
    bool BeforeFrame(platform::World& world);

private:
    const void* planned_ = nullptr;  // the hanging pizza the current aim is for
    float offset_ = 0.0f;            // where to drop it, from the top of the stack
};

}  // namespace snackline
