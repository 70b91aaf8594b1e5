// The autoplay bot's visits to the shop: now and then (seeded, about one level in four) it goes to the
// shop from the start panel, buys the cheapest food variation it can afford and lacks, taps a hand still
// to unlock and watches a video for it, and closes the shop; the level then plays on.
#pragma once

#include <cstdint>
#include <random>

#include "platform/World.h"

namespace snackline {

// A person looks at a panel for a moment before tapping (the bots' pace).
inline constexpr double kReactionSeconds = 0.35;

class ShopBot {
public:
    explicit ShopBot(uint64_t seed);
    // Whether the bot goes to the shop before playing `level` (asked on the start panel; once a level).
    bool WantsShop(int level) const;
    // Sets *tap to this frame's tap when there is one; true while the shop is showing.
    bool BeforeFrame(platform::World& world, platform::Vector2* tap);

private:
    enum class Step { Food, Buy, HandTab, Hand, Free, Confirm, Close };
    bool Ready(platform::World& world) const;
    void Tapped(platform::World& world, platform::GameObject& go, platform::Vector2* tap, Step next);

    int phase_;                   // the levels the bot visits the shop before: level % 4 == phase_
    int visited_ = -1;            // the level the last visit was for
    const void* shop_ = nullptr;  // the shop the current visit is in
    Step step_ = Step::Food;
    double nextAt_ = 0.0;
};

}  // namespace snackline
