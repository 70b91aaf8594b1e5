// Sequences, timed calls and queued completions: the records and the passes of frame steps 4 and 8.
#include "platform/detail/Scheduler.h"

#include <algorithm>

#include "platform/World.h"

namespace platform::detail {

Scheduler::~Scheduler() {
    for (auto& s : sequences_)
        if (s->root) s->root.destroy();
}

Moment Scheduler::SequenceMoment() const {
    if (resuming_) return resumeMoment_;
    const Time& time = world_.time;
    return {time.frameCount, time.time, time.realtimeSinceStartup};
}

Moment Scheduler::WaitEnd(const SequenceState& s) const {
    const Time& time = world_.time;
    // The fraction of this frame that lay past the end of the wait, mapped onto both clocks.
    auto within = [&](double now, double until, float dt) {
        return dt > 0 ? std::clamp((now - until) / dt, 0.0, 1.0) : 0.0;
    };
    double past = 0;
    switch (s.wait) {
        case WaitKind::GameSeconds:
            past = within(time.time, s.until, time.deltaTime);
            break;
        case WaitKind::RealSeconds:
            past = within(time.realtimeSinceStartup, s.until, time.unscaledDeltaTime);
            break;
        case WaitKind::Task: {
            const Moment at = s.task.completedAt();
            if (at.frame != 0 && at.frame == time.frameCount) return at;
            break;
        }
        default:
            break;
    }
    return {time.frameCount, time.time - past * time.deltaTime,
            time.realtimeSinceStartup - past * time.unscaledDeltaTime};
}

bool Scheduler::SequenceReady(const SequenceState& s) const {
    const Time& time = world_.time;
    switch (s.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::GameSeconds:
            return time.time + kSequenceTimeEpsilon >= s.until;
        case WaitKind::RealSeconds:
            return time.realtimeSinceStartup + kSequenceTimeEpsilon >= s.until;
        case WaitKind::Frame:
            return time.frameCount > s.frame;
        case WaitKind::Tween: {
            TweenHandle h{&world_.tweens, s.tweenId, s.tweenGen};
            return !h.active();
        }
        case WaitKind::Task:
            return s.task.done();
    }
    return true;
}

SequenceHandle Scheduler::StartSequence(LifeRef owner, Sequence seq) {
    auto handle = seq.Release();
    if (!handle) return {};
    auto state = std::make_unique<SequenceState>();
    SequenceState* s = state.get();
    s->id = nextSequenceId_++;
    s->world = &world_;
    s->owner = std::move(owner);
    s->root = handle;
    s->done = Task::Pending();
    handle.promise().state = s;
    s->resumePoint = handle;
    sequences_.push_back(std::move(state));
    SequenceHandle result(&world_, s->id, s->done);
    s->wait = WaitKind::None;
    s->resumePoint.resume();  // runs up to the first wait
    return result;
}

void Scheduler::StopSequence(uint64_t id) {
    for (auto& s : sequences_)
        if (s->id == id && !s->finished) {
            s->finished = true;
            s->done.Complete();
        }
}

void Scheduler::RunSequences() {
    // A resumed sequence may end the wait of another (its task), or of itself again (a wait shorter than
    // what is left of the frame): the pass repeats until nothing more is ready. Sequences started
    // meanwhile are looked at too; they resume only once what they wait for has really ended.
    inSequencePass_ = true;
    for (bool resumed = true; resumed;) {
        resumed = false;
        for (size_t i = 0; i < sequences_.size(); ++i) {
            SequenceState* s = sequences_[i].get();
            if (s->finished) continue;
            if (!s->owner.Alive()) {
                s->finished = true;
                s->done.Complete();
                continue;
            }
            if (!SequenceReady(*s)) continue;
            resumeMoment_ = WaitEnd(*s);
            resuming_ = true;
            s->wait = WaitKind::None;
            s->resumePoint.resume();
            resuming_ = false;
            resumed = true;
        }
    }
    inSequencePass_ = false;
    // Finished frames are destroyed here, never while they run.
    auto it = std::remove_if(sequences_.begin(), sequences_.end(), [](const std::unique_ptr<SequenceState>& s) {
        if (!s->finished) return false;
        if (s->root) s->root.destroy();
        return true;
    });
    sequences_.erase(it, sequences_.end());
}

void Scheduler::AddTimer(LifeRef owner, const Component* component, std::string name, float delay, float rate,
                         std::function<void()> fn) {
    timers_.push_back(
        {std::move(owner), component, std::move(name), world_.time.time + std::max(0.0f, delay), rate, std::move(fn)});
}

void Scheduler::CancelTimers(const Component* component, const std::string* name) {
    for (auto& t : timers_)
        if (t.component == component && (!name || t.name == *name)) t.cancelled = true;
}

bool Scheduler::HasTimer(const Component* component, const std::string& name) const {
    for (auto& t : timers_)
        if (!t.cancelled && t.component == component && t.name == name && t.owner.Alive()) return true;
    return false;
}

void Scheduler::RunTimers() {
    if (timers_.empty()) return;
    const double now = world_.time.time;
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (timers_[i].cancelled) continue;
        if (!timers_[i].owner.Alive()) {
            timers_[i].cancelled = true;
            continue;
        }
        if (now + kSequenceTimeEpsilon < timers_[i].at) continue;
        // Moved out while it runs (the vector may grow meanwhile), and back for the next call.
        std::function<void()> fn = std::move(timers_[i].fn);
        const bool repeat = timers_[i].rate > 0;
        if (repeat)
            timers_[i].at += timers_[i].rate;
        else
            timers_[i].cancelled = true;
        fn();
        if (repeat) timers_[i].fn = std::move(fn);
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
                  timers_.end());
}

void Scheduler::Post(LifeRef owner, std::function<void()> fn) {
    completions_.push_back({std::move(owner), std::move(fn)});
}

void Scheduler::RunCompletions() {
    if (completions_.empty()) return;
    completionsRunning_.swap(completions_);
    for (auto& c : completionsRunning_)
        if (c.owner.Alive()) c.fn();
    completionsRunning_.clear();
}

}  // namespace platform::detail
