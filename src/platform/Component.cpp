// Component base: enabling, timed calls and sequences, all forwarded to the owning world.
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/detail/WorldInternals.h"

namespace platform {

// The life block is marked dead before this component's hold on it is released, as the block may
// not outlast that release.
Component::~Component() {
    life_->alive = false;
    LifeRef::Release(life_);
}

void Component::SetEnabled(bool on) {
    // Setting the value it already has returns here, so the hooks don't run a second time for it.
    if (enabled_ == on) return;
    // The flag changes before the world is told, so code run from there already reads the new
    // value through enabled().
    enabled_ = on;
    WorldScope running(world());
    detail::WorldInternals::Of(world()).ComponentEnabledChanged(*this, on);
}

namespace {
detail::Scheduler& SchedulerOf(const Component& c) {
    return detail::WorldInternals::Of(c.world()).scheduler;
}
}  // namespace

SequenceHandle Component::StartSequence(Sequence seq) {
    // The sequence hangs on the object's life, while the timers below hang on this component's
    // own.
    return SchedulerOf(*this).StartSequence(owner_->lifeRef(), std::move(seq));
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    SchedulerOf(*this).AddTimer(lifeRef(), this, name, delay, 0.0f, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
    SchedulerOf(*this).AddTimer(lifeRef(), this, name, delay, rate, std::move(fn));
}

void Component::CancelInvoke(const std::string& name) {
    // The name goes by pointer, so that null can stand for all timers of this component.
    SchedulerOf(*this).CancelTimers(this, &name);
}
void Component::CancelInvoke() {
    SchedulerOf(*this).CancelTimers(this, nullptr);
}
bool Component::IsInvoking(const std::string& name) const {
    return SchedulerOf(*this).HasTimer(this, name);
}

}  // namespace platform
