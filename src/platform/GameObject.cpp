// GameObject: component attachment and the active flag, which propagates down the hierarchy.
#include "platform/GameObject.h"

#include "platform/World.h"
#include "platform/detail/WorldInternals.h"

namespace platform {

GameObject::GameObject(World& world, std::string n) : world_(world), transform_(*this), name(std::move(n)) {}

GameObject::~GameObject() {
    life_->alive = false;
    LifeRef::Release(life_);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = this;
    components_.push_back(std::move(c));
    WorldScope running(world_);
    detail::WorldInternals::Of(world_).ComponentAdded(ref);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    WorldScope running(world_);
    const Transform* p = transform_.parent();
    UpdateActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    detail::WorldInternals::Of(world_).ActiveChanged(*this, now);
    // A hook that showed or hid this object meanwhile has already brought its children along.
    if (activeInHierarchy_ != now) return;
    for (Transform* child : transform_.children()) child->gameObject().UpdateActiveInHierarchy(now);
}

}  // namespace platform
