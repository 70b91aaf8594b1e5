// Suspension points of sequences: each wait records what the scheduler should wait for.
#include "platform/Sequence.h"

#include "platform/Tween.h"
#include "platform/World.h"

namespace platform {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto next = h.promise().continuation) return next;
    if (SequenceState* s = h.promise().state) {
        s->finished = true;
        s->done.Complete();
    }
    return std::noop_coroutine();
}

void SequenceWait::await_suspend(Sequence::Handle h) noexcept {
    SequenceState* s = h.promise().state;
    s->resumePoint = h;
    s->wait = kind;
    const Time& time = s->world->time;
    switch (kind) {
        case WaitKind::GameSeconds:
            s->until = time.time + seconds;
            break;
        case WaitKind::RealSeconds:
            s->until = time.realtimeSinceStartup + seconds;
            break;
        case WaitKind::Frame:
            s->frame = time.frameCount;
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
    if (world_) world_->StopSequence(id_);
}

}  // namespace platform
