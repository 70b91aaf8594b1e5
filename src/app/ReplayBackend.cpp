// The backend that plays a recording into a world (the format is described in Recording.h).
#include "app/Recording.h"

namespace snackline {

using platform::LifeEvent;

// Drives a world from a recording while the inner backend draws and sounds. StepNext raises what
// came between the frames, then steps the world with the recorded times; PollInput feeds in the
// current frame's events. Both find their frame through one cursor that only moves forward, so
// frames must be asked for in rising order. The backend and the recording are held by reference
// and must outlive this object.
ReplayBackend::ReplayBackend(platform::Backend& inner, const Recording& recording)
    : inner_(inner), recording_(recording) {}

const RecordedFrame* ReplayBackend::FrameAt(uint64_t frame) {
    while (next_ < recording_.frames.size() && recording_.frames[next_].frame < frame) ++next_;
    // The cursor stays on the frame it returns, so BeforeStep and PollInput can both fetch the
    // same one.
    if (next_ < recording_.frames.size() && recording_.frames[next_].frame == frame) return &recording_.frames[next_];
    return nullptr;
}

void ReplayBackend::Raise(platform::World& world, const std::vector<RecordedLife>& events) {
    for (const RecordedLife& e : events) {
        switch (e.event) {
            case LifeEvent::Focus:
                RaiseFocus(world, e.value);
                break;
            case LifeEvent::Pause:
                RaisePause(world, e.value);
                break;
            case LifeEvent::Back:
                // RaiseBack comes first in the test so that the game gets each recorded back press
                // even after a divergence; only the first difference is kept.
                if (RaiseBack(world) != e.value && divergedAt_ == 0) {
                    divergedAt_ = world.time.frameCount;
                    divergence_ = std::string("back was ") + (e.value ? "taken" : "left alone") +
                                  " in the session and is " + (e.value ? "left alone" : "taken") + " now";
                }
                break;
        }
    }
}

void ReplayBackend::BeforeStep(platform::World& world, uint64_t frame) {
    if (const RecordedFrame* f = FrameAt(frame)) Raise(world, f->before);
}

float ReplayBackend::StepNext(platform::World& world) {
    const uint64_t next = world.time.frameCount + 1;
    BeforeStep(world, next);
    const auto [dt, realDt] = recording_.StepsAt(next);
    world.Step(dt, realDt);
    return realDt;
}

void ReplayBackend::PollInput(platform::World& world) {
    inner_.PollInput(world);  // keeps a window alive; the player's input is not taken
    const RecordedFrame* f = FrameAt(world.time.frameCount);
    if (f) {
        if (f->screen) screen_ = *f->screen;
        Raise(world, f->life);
        for (const platform::PointerEvent& e : f->pointers) world.input.QueuePointer(e.action, e.position);
        for (const platform::KeyEvent& e : f->keys) world.input.QueueKey(e.key, e.down);
    }
    // Set after the inner poll and on frames without a line too, so the last recorded size
    // replaces whatever the inner backend left there.
    world.screen.width = screen_.first;
    world.screen.height = screen_.second;
}

}  // namespace snackline
