// Tween storage and stepping. Records live in a slot vector reused through a free list; handles carry
// a generation so that a reused slot never answers for an old tween.
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/UI.h"

namespace platform {

// Animates transforms, images, text and floats over time. The creating calls fill a record in
// recs_ and its counterpart in cold_ under the same id and queue it in pending_; the handle's
// setters then adjust that record. Step moves pending_ into active_ and takes one tween at a time
// through clock, loop count, eased value and callbacks. Setters and callbacks may create tweens,
// which can move both vectors, so Callbacks finds the record again afterwards. EvaluateEase
// supplies the curve: it maps progress 0 to 1 to the eased fraction, which back and elastic eases
// take outside that range on the way.
float EvaluateEase(Ease ease, float t) {
    constexpr float kPi = 3.14159265358979f;
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0, and the value passes 1 before it settles: at t = 0.5 it is 1 -
            // 0.338 + 0.425, about 1.088.
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                            : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
        case Ease::OutBounce: {
            constexpr float n1 = 7.5625f, d1 = 2.75f;
            // Four arcs of one parabola; in the later ones t is first shifted to the arc's lowest
            // point. Neighbouring arcs meet at 1: at t = 1 / 2.75 the first gives 7.5625 / 7.5625
            // = 1, and the second gives 0.25 + 0.75 = 1.
            if (t < 1.0f / d1) return n1 * t * t;
            if (t < 2.0f / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
        case Ease::OutElastic: {
            // The formula misses 1 slightly at the end (about 1.0005 at t = 1), so the ends are
            // returned as they are.
            if (t <= 0.0f || t >= 1.0f) return t;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
        }
    }
    return t;
}

bool TweenHandle::active() const {
    return system && system->Find(id, gen) != nullptr;
}

// Takes effect from the next value computed, even in the middle of a run. On a default handle or
// one whose tween is gone, this and the other setters change nothing and still return the handle,
// so a chain can go on.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* r = system ? system->Find(id, gen) : nullptr) r->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    auto* r = system ? system->Find(id, gen) : nullptr;
    if (!r) return *this;
    r->delay = std::max(0.0f, seconds);
    if (r->delay > 0 && r->instant && r->elapsed == 0) {
        // An instant tween that is delayed after all: undo the early end value, start over later.
        system->Apply(id, 0.0f);
        // Apply may have run a setter that killed this tween, or created others and so moved
        // recs_; the old pointer cannot be used.
        r = system->Find(id, gen);
        if (!r) return *this;
        r->instant = false;
        // The start is captured again when the delay ends; a Float keeps the start value it was
        // given.
        if (r->kind != TweenSystem::Kind::Float) r->started = false;
    }
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* r = system ? system->Find(id, gen) : nullptr) {
        r->loops = loops == 0 ? 1 : loops;
        r->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetRealTime(bool real) {
    if (auto* r = system ? system->Find(id, gen) : nullptr) r->realTime = real;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (system && system->Find(id, gen)) system->cold_[id].onComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (auto* r = system ? system->Find(id, gen) : nullptr) {
        // The flag sits in the record so that a step can tell there is no update callback without
        // touching cold_.
        r->hasUpdate = static_cast<bool>(fn);
        system->cold_[id].onUpdate = std::move(fn);
    }
    return *this;
}
// Completing applies the final value and calls onComplete before returning, but not the update
// callback. If the owner is gone the tween is only freed, since its target may no longer exist.
void TweenHandle::Kill(bool complete) {
    auto* r = system ? system->Find(id, gen) : nullptr;
    if (!r) return;
    if (complete && r->owner.Alive()) {
        if (!r->started) system->Capture(id);
        // A yoyo with an even loop count ends where it began: with 2 loops, the second plays back
        // to progress 0. Endless loops have no last one and go to the end value.
        const bool back = r->loopType == LoopType::Yoyo && r->loops > 0 && r->loops % 2 == 0;
        system->Apply(id, back ? 0.0f : 1.0f);
        // Taken out first because Free clears it, and called last, so that the callback finds this
        // handle inactive and the slot free for a new tween.
        auto fn = std::move(system->cold_[id].onComplete);
        system->Free(id);
        if (fn) fn();
        return;
    }
    system->Free(id);
}

// Each creating call ends here, after storing the end value that Apply reads. The tween stays
// queued, so a completion chained on afterwards is still called by the next step.
TweenHandle TweenSystem::Instant(TweenHandle h) {
    // A tween of duration 0 sets its end value at once; its completion fires in the next step.
    Rec& r = recs_[h.id];
    if (r.duration > 0) return h;
    if (!r.started) Capture(h.id);
    recs_[h.id].instant = true;
    Apply(h.id, 1.0f);
    return h;
}

TweenSystem::Rec* TweenSystem::Find(uint32_t id, uint32_t gen) {
    if (id >= recs_.size()) return nullptr;
    Rec& r = recs_[id];
    return r.alive && r.gen == gen ? &r : nullptr;
}

// The check on alive keeps an id from entering free_ twice, which would hand one slot to two
// tweens. The entry in active_ or pending_ stays until Step meets it and drops it, so ActiveCount
// can include killed tweens.
void TweenSystem::Free(uint32_t id) {
    Rec& r = recs_[id];
    if (!r.alive) return;
    r.alive = false;
    ++r.gen;
    r.owner = LifeRef();
    Cold& c = cold_[id];
    c.setter = nullptr;
    c.onComplete = nullptr;
    c.onUpdate = nullptr;
    c.fromS.clear();
    c.toS.clear();
    free_.push_back(id);
}

TweenHandle TweenSystem::Create(Kind kind, LifeRef owner, void* target, float duration) {
    uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<uint32_t>(recs_.size());
        recs_.emplace_back();
        cold_.emplace_back();
    }
    Rec& r = recs_[id];
    // The generation outlives the reset: a slot freed once goes on with 1, so a handle still
    // holding 0 finds nothing.
    const uint32_t gen = r.gen;
    r = Rec{};
    cold_[id] = Cold{};
    r.gen = gen;
    r.alive = true;
    r.kind = kind;
    r.owner = std::move(owner);
    r.target = target;
    r.duration = std::max(0.0f, duration);
    r.invDuration = r.duration > 0.0f ? 1.0f / r.duration : 0.0f;
    pending_.push_back({id, gen});
    return TweenHandle{this, id, gen};
}

static LifeRef OwnerOf(Transform& t) {
    return t.gameObject().lifeRef();
}

TweenHandle TweenSystem::Move(Transform& t, const Vector3& to, float duration) {
    auto h = Create(Kind::Move, OwnerOf(t), &t, duration);
    cold_[h.id].to = to;
    return Instant(h);
}
TweenHandle TweenSystem::LocalMove(Transform& t, const Vector3& to, float duration) {
    auto h = Create(Kind::LocalMove, OwnerOf(t), &t, duration);
    cold_[h.id].to = to;
    return Instant(h);
}
TweenHandle TweenSystem::MoveAxis(Transform& t, int axis, float to, float duration) {
    auto h = Create(Kind::MoveAxis, OwnerOf(t), &t, duration);
    recs_[h.id].axis = static_cast<uint8_t>(std::clamp(axis, 0, 2));
    recs_[h.id].toF = to;
    return Instant(h);
}
TweenHandle TweenSystem::Jump(Transform& t, const Vector3& to, float jumpPower, int numJumps, float duration) {
    auto h = Create(Kind::Jump, OwnerOf(t), &t, duration);
    cold_[h.id].to = to;
    cold_[h.id].jumpPower = jumpPower;
    cold_[h.id].numJumps = std::max(1, numJumps);
    return Instant(h);
}
TweenHandle TweenSystem::Scale(Transform& t, const Vector3& to, float duration) {
    auto h = Create(Kind::Scale, OwnerOf(t), &t, duration);
    cold_[h.id].to = to;
    return Instant(h);
}
// The target is held as a quaternion, so whole turns are lost and the interpolation takes the
// shorter way: from no rotation, 270 degrees about one axis turns 90 the other way.
TweenHandle TweenSystem::LocalRotate(Transform& t, const Vector3& eulerTo, float duration) {
    auto h = Create(Kind::LocalRotate, OwnerOf(t), &t, duration);
    cold_[h.id].toQ = EulerDegrees(eulerTo);
    return Instant(h);
}
TweenHandle TweenSystem::Float(LifeRef owner, float from, float to, float duration, std::function<void(float)> setter) {
    auto h = Create(Kind::Float, std::move(owner), nullptr, duration);
    Rec& r = recs_[h.id];
    r.fromF = from;
    r.toF = to;
    r.started = true;  // the start value is given, not captured
    cold_[h.id].setter = std::move(setter);
    return Instant(h);
}
TweenHandle TweenSystem::FloatTo(LifeRef owner, float* target, float to, float duration) {
    auto h = Create(Kind::FloatPtr, std::move(owner), target, duration);
    recs_[h.id].toF = to;
    return Instant(h);
}
TweenHandle TweenSystem::TextTo(Text& text, std::string to, float duration) {
    auto h = Create(Kind::Text, text.lifeRef(), &text, duration);
    cold_[h.id].toS = std::move(to);
    return Instant(h);
}
TweenHandle TweenSystem::Fade(Image& image, float alpha, float duration) {
    auto h = Create(Kind::Fade, image.lifeRef(), &image, duration);
    recs_[h.id].toF = alpha;
    return Instant(h);
}
TweenHandle TweenSystem::Fill(Image& image, float fillAmount, float duration) {
    auto h = Create(Kind::Fill, image.lifeRef(), &image, duration);
    recs_[h.id].toF = fillAmount;
    return Instant(h);
}

// Outside zero-duration tweens and Kill, this runs when the delay is over rather than at creation,
// so a delayed tween starts from wherever its target is by then. Move, Jump and MoveAxis read the
// world position because Apply writes that one.
void TweenSystem::Capture(uint32_t id) {
    Rec& r = recs_[id];
    Cold& c = cold_[id];
    r.started = true;
    switch (r.kind) {
        case Kind::Move:
        case Kind::Jump:
            c.from = static_cast<Transform*>(r.target)->position();
            break;
        case Kind::LocalMove:
            c.from = static_cast<Transform*>(r.target)->localPosition();
            break;
        case Kind::MoveAxis:
            r.fromF = static_cast<Transform*>(r.target)->position()[r.axis];
            break;
        case Kind::Scale:
            c.from = static_cast<Transform*>(r.target)->localScale();
            break;
        case Kind::LocalRotate:
            c.fromQ = static_cast<Transform*>(r.target)->localRotation();
            break;
        case Kind::Float:
            break;
        case Kind::FloatPtr:
            r.fromF = *static_cast<float*>(r.target);
            break;
        case Kind::Text:
            c.fromS = static_cast<Text*>(r.target)->text;
            break;
        case Kind::Fade:
            r.fromF = static_cast<Image*>(r.target)->color.a;
            break;
        case Kind::Fill:
            r.fromF = static_cast<Image*>(r.target)->fillAmount;
            break;
    }
}

// Progressive text: the first part of the new string replaces the old one from the left.
static std::string BlendText(const std::string& from, const std::string& to, float p) {
    // At p = 1 the rest of the old string goes too. Before that, "hello" over "abcd" at p = 0.5
    // shows floor(2.5) = 2 new letters and then the old remainder: "hecd".
    if (p >= 1.0f) return to;
    const size_t shown = static_cast<size_t>(std::floor(p * static_cast<float>(to.size())));
    std::string out = to.substr(0, shown);
    if (from.size() > shown) out += from.substr(shown);
    return out;
}

void TweenSystem::Apply(uint32_t id, float p) {
    Rec& r = recs_[id];
    const float e = p >= 1.0f                 ? 1.0f
                    : p <= 0.0f               ? 0.0f
                    : r.ease == Ease::OutQuad ? p * (2.0f - p)  // the default ease, without the call
                                              : EvaluateEase(r.ease, p);
    switch (r.kind) {
        case Kind::FloatPtr:
            *static_cast<float*>(r.target) = r.fromF + (r.toF - r.fromF) * e;
            return;
        case Kind::Float: {
            auto& setter = cold_[id].setter;
            if (setter) setter(r.fromF + (r.toF - r.fromF) * e);
            return;
        }
        case Kind::MoveAxis: {
            auto* t = static_cast<Transform*>(r.target);
            // Read afresh each time, so that changes made to the other two axes since the last
            // step are kept.
            Vector3 pos = t->position();
            pos[r.axis] = r.fromF + (r.toF - r.fromF) * e;
            t->SetPosition(pos);
            return;
        }
        case Kind::Fade:
            static_cast<Image*>(r.target)->color.a = r.fromF + (r.toF - r.fromF) * e;
            return;
        case Kind::Fill:
            static_cast<Image*>(r.target)->fillAmount = r.fromF + (r.toF - r.fromF) * e;
            return;
        default:
            break;
    }
    Cold& c = cold_[id];
    switch (r.kind) {
        case Kind::Move:
            static_cast<Transform*>(r.target)->SetPosition(glm::mix(c.from, c.to, e));
            break;
        case Kind::LocalMove:
            static_cast<Transform*>(r.target)->SetLocalPosition(glm::mix(c.from, c.to, e));
            break;
        case Kind::Jump: {
            Vector3 pos = glm::mix(c.from, c.to, e);
            // The path follows the eased value but the hops follow plain progress, so they last
            // equally long. With jumpPower 2 and 2 jumps, p = 0.25 gives f = 0.5 and a height of 2
            // * 4 * 0.25 = 2, the peak; at p = 0.5, f is 0 and the object lands.
            if (p < 1.0f) {
                const float f = std::fmod(p * static_cast<float>(c.numJumps), 1.0f);
                pos.y += c.jumpPower * 4.0f * f * (1.0f - f);
            }
            static_cast<Transform*>(r.target)->SetPosition(pos);
            break;
        }
        case Kind::Scale:
            static_cast<Transform*>(r.target)->SetLocalScale(glm::mix(c.from, c.to, e));
            break;
        case Kind::LocalRotate:
            static_cast<Transform*>(r.target)->SetLocalRotation(glm::slerp(c.fromQ, c.toQ, e));
            break;
        case Kind::Text:
            static_cast<Text*>(r.target)->text = BlendText(c.fromS, c.toS, e);
            break;
        default:
            break;
    }
}

// The phases of Step, defined first so that they are inlined into it.
inline TweenSystem::Advanced TweenSystem::Advance(const Slot& slot, float dt, float realDt) {
    Rec& r = recs_[slot.id];
    if (!r.alive || r.gen != slot.gen) return Advanced::Gone;  // killed since it was listed
    // Must come before anything reads the target, a raw pointer that cannot tell whether its
    // object still exists.
    if (!r.owner.Alive()) {
        Free(slot.id);
        return Advanced::Gone;
    }
    // elapsed includes the delay: with a delay of 0.5 and steps of 0.3, the second step already
    // runs 0.1 into the tween.
    r.elapsed += r.realTime ? realDt : dt;
    if (r.elapsed < r.delay) return Advanced::Waiting;
    if (!r.started) Capture(slot.id);
    return Advanced::Running;
}

inline TweenSystem::Progress TweenSystem::Loops(Rec& r) {
    // Without this, a zero duration with endless loops would never leave the while below.
    if (r.duration <= 0.0f) return {1.0f, true};
    // With duration 0.5, delay 0.2, 3 loops and elapsed 1.3, local goes 1.1, 0.6, 0.1 and
    // loopIndex reaches 2, for a progress of 0.2. With 2 loops it stops at 0.6 and the tween is
    // finished. elapsed shrinks along with local, so the next step does not count the same loops
    // again.
    float local = r.elapsed - r.delay;
    bool finished = false;
    if (local >= r.duration) {
        // Leftover time of a finished loop carries into the next one within the same step.
        while (local >= r.duration && (r.loops < 0 || r.loopIndex + 1 < r.loops)) {
            local -= r.duration;
            r.elapsed -= r.duration;
            ++r.loopIndex;
        }
        finished = local >= r.duration;
    }
    return {finished ? 1.0f : local * r.invDuration, finished};
}

inline bool TweenSystem::ApplyProgress(uint32_t id, Rec& r, float progress) {
    const bool backwards = r.loopType == LoopType::Yoyo && (r.loopIndex % 2 == 1);
    const bool callsOut = r.kind == Kind::Float || r.hasUpdate;
    // A backward loop retraces the same curve: a quarter into it p is 0.75, which OutQuad makes
    // 0.75 * 1.25 = 0.9375.
    const float p = backwards ? 1.0f - progress : progress;
    if (r.kind == Kind::FloatPtr || r.kind == Kind::Float) {
        // Plain values, inline: the most common tweens by far.
        const float e = p >= 1.0f ? 1.0f : (r.ease == Ease::OutQuad ? p * (2.0f - p) : EvaluateEase(r.ease, p));
        const float v = r.fromF + (r.toF - r.fromF) * e;
        if (r.kind == Kind::FloatPtr) {
            *static_cast<float*>(r.target) = v;
        } else if (const auto& setter = cold_[id].setter) {
            setter(v);
        }
    } else {
        Apply(id, p);
    }
    return callsOut;
}

[[gnu::always_inline]] inline bool TweenSystem::Callbacks(const Slot& slot, bool finished, bool callsOut) {
    if (callsOut) {
        // A setter or update callback may create or kill tweens: look the record up again.
        Rec* r = Find(slot.id, slot.gen);
        if (!r) return false;
        if (r->hasUpdate) {
            // Moved out so that a callback that kills its own tween or makes cold_ grow does not
            // destroy the function while it runs. It is put back only if the tween is still there
            // and the callback has set no new one.
            std::function<void()> fn = std::move(cold_[slot.id].onUpdate);
            fn();
            r = Find(slot.id, slot.gen);
            if (!r) return false;
            if (!cold_[slot.id].onUpdate) cold_[slot.id].onUpdate = std::move(fn);
        }
    }
    if (!finished) return true;
    auto fn = std::move(cold_[slot.id].onComplete);
    // Freed before the call, so the completion can start a new tween in this very slot; that one
    // waits in pending_ for the next step.
    Free(slot.id);
    if (fn) fn();
    return false;
}

void TweenSystem::Step(float dt, float realDt) {
    // Tweens created before this step join now; those created by callbacks below wait for the next.
    active_.insert(active_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    const size_t count = active_.size();
    size_t kept = 0;  // survivors are compacted in place, in order
    for (size_t i = 0; i < count; ++i) {
        const Slot slot = active_[i];
        // One tween at a time through every phase: a callback sees the tweens before it fully stepped
        // and those after it not yet.
        const Advanced advanced = Advance(slot, dt, realDt);
        if (advanced == Advanced::Gone) continue;
        if (advanced == Advanced::Waiting) {
            active_[kept++] = slot;
            continue;
        }
        Rec& r = recs_[slot.id];
        const Progress progress = Loops(r);
        const bool callsOut = ApplyProgress(slot.id, r, progress.value);
        if (Callbacks(slot, progress.finished, callsOut)) active_[kept++] = slot;
    }
    // Anything appended meanwhile (none: new tweens go to pending_) is kept after the survivors.
    active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(kept),
                  active_.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace platform
