// Frame services: a list of per-frame steps with removal that is safe while the list runs.
#include "platform/FrameServices.h"

#include <algorithm>

namespace platform {

// Keeps a list of steps and runs them in the order they were added. A handle holds just a weak
// pointer to the shared state and an id, so resetting it after the FrameServices is gone does
// nothing. Removal empties an entry in place; Run erases the emptied ones after its loop, so its
// indices stay valid while steps add or remove.
FrameServiceHandle::FrameServiceHandle(FrameServiceHandle&& o) noexcept
    : state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}

FrameServiceHandle& FrameServiceHandle::operator=(FrameServiceHandle&& o) noexcept {
    if (this != &o) {
        // The registration held so far must go first, or its step would keep running with no
        // handle left to remove it.
        Reset();
        state_ = std::move(o.state_);
        id_ = std::exchange(o.id_, 0);
    }
    return *this;
}

void FrameServiceHandle::Reset() {
    if (auto state = state_.lock()) FrameServices::Remove(*static_cast<FrameServices::State*>(state.get()), id_);
    state_.reset();
    id_ = 0;
}

bool FrameServiceHandle::attached() const {
    return !state_.expired();
}

FrameServices::FrameServices() : state_(std::make_shared<State>()) {}

FrameServiceHandle FrameServices::Add(std::function<void()> step) {
    const uint64_t id = state_->nextId++;
    state_->entries.push_back({id, std::make_shared<std::function<void()>>(std::move(step))});
    return FrameServiceHandle(std::weak_ptr<void>(state_), id);
}

void FrameServices::Remove(State& state, uint64_t id) {
    for (Entry& e : state.entries)
        if (e.id == id && e.step) {
            e.step.reset();
            state.removedSome = true;
        }
}

void FrameServices::Run() {
    State& s = *state_;
    // Taken before the loop: with 3 entries, a fourth added by a running step waits for the next
    // Run.
    const size_t count = s.entries.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy keeps the step alive if it removes itself; the vector may grow meanwhile.
        std::shared_ptr<std::function<void()>> step = s.entries[i].step;
        if (step) (*step)();
    }
    if (s.removedSome) {
        s.entries.erase(std::remove_if(s.entries.begin(), s.entries.end(), [](const Entry& e) { return !e.step; }),
                        s.entries.end());
        s.removedSome = false;
    }
}

size_t FrameServices::count() const {
    return std::count_if(state_->entries.begin(), state_->entries.end(),
                         [](const Entry& e) { return e.step != nullptr; });
}

}  // namespace platform
