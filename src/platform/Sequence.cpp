// Suspension points of sequences: each wait records what the scheduler should wait for.
#include "platform/Sequence.h"

#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/detail/WorldInternals.h"

namespace platform {

// Connects suspended coroutines to the scheduler through the SequenceState they share. A wait
// stores there the handle to resume and the condition to wait for. A sequence awaited inline
// carries its parent's state, so the innermost one is what resumes, and at its end control passes
// straight to the parent. An outermost sequence instead marks the state finished and completes its
// task.
std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto next = h.promise().continuation) return next;
    if (SequenceState* s = h.promise().state) {
        s->finished = true;
        s->done.CompleteAt(detail::WorldInternals::Of(*s->world).scheduler.SequenceMoment());
    }
    return std::noop_coroutine();
}

void SequenceWait::await_suspend(Sequence::Handle h) noexcept {
    SequenceState* s = h.promise().state;
    s->resumePoint = h;
    s->wait = kind;
    World& world = *s->world;
    const detail::Scheduler& scheduler = detail::WorldInternals::Of(world).scheduler;
    // Measured from where the previous wait ended; a zero wait begun in the pass would end at once.
    const Moment from = scheduler.SequenceMoment();
    // Only the recorded kind changes to Frame; otherwise a loop of zero waits could go on within
    // one pass.
    if ((kind == WaitKind::GameSeconds || kind == WaitKind::RealSeconds) && scheduler.inSequencePass() &&
        seconds <= kSequenceTimeEpsilon)
        s->wait = WaitKind::Frame;
    s->frame = world.time.frameCount;
    switch (s->wait) {
        case WaitKind::GameSeconds:
            // If the last wait ended at 1.05 and the frame noticed at 1.06, a wait of 0.05 ends at
            // 1.10, not 1.11.
            s->until = from.time + seconds;
            break;
        case WaitKind::RealSeconds:
            s->until = from.realtime + seconds;
            break;
        case WaitKind::Frame:
            break;
        case WaitKind::Tween:
            s->tweenId = tweenId;
            s->tweenGen = tweenGen;
            break;
        case WaitKind::Task:
            s->task = task;
            break;
        case WaitKind::None:
            break;
    }
}

SequenceWait WaitTween(const TweenHandle& tween) {
    SequenceWait w{WaitKind::Tween};
    w.tweenId = tween.id;
    w.tweenGen = tween.gen;
    return w;
}

void SequenceHandle::Stop() {
    if (world_) detail::WorldInternals::Of(*world_).scheduler.StopSequence(id_);
}

}  // namespace platform
