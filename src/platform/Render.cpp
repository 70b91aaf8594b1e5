// Render-model behaviour: blend-shape evaluation, particle timing, animator states and camera blending.
#include "platform/Render.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform {

// Turns stored settings into what a frame shows: a morphed primitive, a particle effect's age, an
// animated pose and the camera view. Particle age is worked out from the world's clock when asked
// for, while Animator and CameraBrain keep their own progress and need Update and Step to advance
// it. Each change of animator state goes through Enter, which restarts the state's time and
// applies its first pose. Cameras join the brain's stack when enabled and leave it when disabled;
// Step takes the newest usable one and asks it for its pose.
void SkinnedMeshRenderer::EvaluateShape(Vector3& scale, Vector3& offset) const {
    scale = Vector3(1.0f);
    offset = Vector3(0.0f);
    // The shorter list ends the loop, so a shape without a weight adds nothing.
    for (size_t i = 0; i < blendShapes.size() && i < weights.size(); ++i) {
        // Scales multiply and offsets add: two shapes of scale 2 and offset 1, both at weight 50,
        // give scale 1.5 * 1.5 = 2.25 and offset 1. A weight of 150 counts as 100.
        const float w = std::clamp(weights[i] / 100.0f, 0.0f, 1.0f);
        scale *= glm::mix(Vector3(1.0f), blendShapes[i].scale, w);
        offset += blendShapes[i].offset * w;
    }
}

void ParticleSystem::Play() {
    stopped_ = false;
    startedAt_ = world().time.time;
    ++playCount_;
    seed_ = static_cast<uint32_t>(world().device.RandomRange(0, 1 << 30));
}

float ParticleSystem::time() const {
    // Subtracted as doubles before narrowing, so a short age stays precise late in a long run.
    return stopped_ ? 0.0f : static_cast<float>(world().time.time - startedAt_);
}

bool ParticleSystem::isPlaying() const {
    return !stopped_ && time() < duration;
}

void Animator::SetTrigger(const std::string& trigger) {
    // Counted even when the trigger leads to no state.
    ++fired_[trigger];
    auto it = triggers.find(trigger);
    if (it != triggers.end()) Enter(it->second);
}

int Animator::triggerCount(const std::string& trigger) const {
    auto it = fired_.find(trigger);
    return it == fired_.end() ? 0 : it->second;
}

void Animator::Play(const std::string& state) {
    Enter(state);
}

void Animator::Enter(const std::string& state) {
    // The base pose is taken on the first entry only. A state entered halfway through another
    // motion then still moves around the original pose, and offsets don't pile up.
    if (!hasBase_) {
        basePos_ = transform().localPosition();
        baseScale_ = transform().localScale();
        hasBase_ = true;
    }
    current_ = state;
    time_ = 0.0f;
    auto it = states.find(state);
    if (it != states.end() && it->second.apply) it->second.apply(transform(), 0.0f, basePos_, baseScale_);
}

void Animator::Start() {
    if (current_.empty() && !defaultState.empty()) Enter(defaultState);
}

void Animator::Update() {
    if (current_.empty()) return;
    auto it = states.find(current_);
    if (it == states.end()) return;
    time_ += world().time.deltaTime;
    const AnimatorState& st = it->second;
    float t = time_;
    // With length 2, a time of 5 plays at 1. The length check keeps fmod from dividing by zero.
    if (st.loop && st.length > 0) t = std::fmod(time_, st.length);
    // The end pose is applied at exactly the full length, even if the frame overshot it. Enter
    // then restarts at 0, so the overshoot is not carried into the next state.
    if (!st.loop && time_ >= st.length) {
        t = st.length;
        if (st.apply) st.apply(transform(), t, basePos_, baseScale_);
        if (!st.next.empty()) Enter(st.next);
        return;
    }
    if (st.apply) st.apply(transform(), t, basePos_, baseScale_);
}

void VirtualCamera::SetFollow(Transform* t) {
    follow = t;
    followRef = t ? &t->gameObject() : nullptr;
}
void VirtualCamera::SetLookAt(Transform* t) {
    lookAt = t;
    lookAtRef = t ? &t->gameObject() : nullptr;
}

void VirtualCamera::OnEnable() {
    world().cameras.Activated(*this);
}
void VirtualCamera::OnDisable() {
    world().cameras.Deactivated(*this);
}

void VirtualCamera::Evaluate(Vector3& position, Vector3& target) const {
    // The raw pointer is used only while the checked handle is alive; setting follow without
    // SetFollow leaves the handle null, and the camera stays at its own position.
    const Transform* f = followRef ? follow : nullptr;
    const Transform* l = lookAtRef ? lookAt : nullptr;
    position = f ? f->position() + followOffset : transform().position();
    target = l ? l->position() + lookOffset : position + transform().forward();
}

void CameraBrain::Activated(VirtualCamera& cam) {
    // Removing the camera first keeps it on the stack once and moves it to the top when enabled
    // again.
    stack_.erase(std::remove_if(stack_.begin(), stack_.end(),
                                [&](const Ref<VirtualCamera>& r) { return !r || r.Get() == &cam; }),
                 stack_.end());
    stack_.push_back(&cam);
}

void CameraBrain::Deactivated(VirtualCamera& cam) {
    stack_.erase(std::remove_if(stack_.begin(), stack_.end(),
                                [&](const Ref<VirtualCamera>& r) { return !r || r.Get() == &cam; }),
                 stack_.end());
}

VirtualCamera* CameraBrain::live() const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if (VirtualCamera* c = it->Get(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void CameraBrain::Step(float dt) {
    VirtualCamera* cam = live();
    // With no usable camera the view keeps its last pose.
    if (!cam) return;
    Vector3 p, t;
    cam->Evaluate(p, t);
    if (cam != lastLive_) {
        // A new view: blend from wherever the view is now.
        fromPos_ = position;
        fromTarget_ = target;
        fromFov_ = fieldOfView;
        // The very first view has nothing to blend from, so it is taken at once.
        blendDur_ = hasPose_ && !cutBlends ? cam->blendTime : 0.0f;
        // A zero duration starts at 1, which keeps the division by blendDur_ below from being
        // reached.
        blendT_ = blendDur_ > 0 ? 0.0f : 1.0f;
        lastLive_ = cam;
    }
    hasPose_ = true;
    if (blendT_ < 1.0f) {
        // The camera's pose is evaluated anew each step, so the blend ends on a moving camera
        // without a jump. A step of 0.2 in a blend of 0.8 adds 0.25.
        blendT_ = std::min(1.0f, blendT_ + dt / blendDur_);
        const float e = EvaluateEase(Ease::InOutSine, blendT_);
        position = glm::mix(fromPos_, p, e);
        target = glm::mix(fromTarget_, t, e);
        fieldOfView = fromFov_ + (cam->fieldOfView - fromFov_) * e;
    } else {
        position = p;
        target = t;
        fieldOfView = cam->fieldOfView;
    }
}

}  // namespace platform
