// StackingBot: one aim per hanging pizza, a swipe when the plate carries it there.
#include "app/StackingBot.h"

#include <cmath>

#include "game/activity/StackingActivityManager.h"

namespace snackline {

namespace {
constexpr int kBadAimPercent = 12;   // how often the bot drops a pizza far from the stack on purpose
constexpr float kBadOffset = 1.45f;  // far enough off that the pizza topples off the stack
constexpr float kTolerance = 0.07f;  // close enough: about one frame of the plate's fastest move
}  // namespace

bool StackingBot::BeforeFrame(platform::World& world) {
    StackingActivityManager* m = StackingActivityManager::Instance();
    if (!m || m->isGameFinished) return false;
    platform::GameObject* pizza = m->itemSpawned.Get();
    if (m->isFalling || !pizza) return true;
    // The top of the stack: the last dropped pizza, or the plate's centre.
    float top = 0.0f;
    if (!m->stackItems.empty())
        if (platform::GameObject* last = m->stackItems.back().Get()) top = last->transform().position().x;
    if (planned_ != pizza) {
        planned_ = pizza;
        offset_ = 0.0f;
        if (rng_() % 100 < kBadAimPercent) offset_ = top > 0.0f ? -kBadOffset : kBadOffset;
    }
    if (std::abs(pizza->transform().position().x - (top + offset_)) > kTolerance) return true;
    // A quick upward flick: pressed and released within the frame.
    world.input.QueuePointer(platform::PointerAction::Down, {540.0f, 1400.0f});
    world.input.QueuePointer(platform::PointerAction::Up, {540.0f, 1000.0f});
    return true;
}

}  // namespace snackline
