// Component base: enabling, timed calls and sequences, all forwarded to the owning world.
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform {

Component::~Component() {
    life_->alive = false;
    LifeRef::Release(life_);
}

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    owner_->world().ComponentEnabledChanged(*this, on);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

SequenceHandle Component::StartSequence(Sequence seq) {
    return world().StartSequence(owner_->lifeRef(), std::move(seq));
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    world().AddTimer(lifeRef(), this, name, delay, 0.0f, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
    world().AddTimer(lifeRef(), this, name, delay, rate, std::move(fn));
}

void Component::CancelInvoke(const std::string& name) { world().CancelTimers(this, &name); }
void Component::CancelInvoke() { world().CancelTimers(this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return world().HasTimer(this, name); }

}  // namespace platform
