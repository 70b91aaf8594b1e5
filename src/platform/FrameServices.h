// Engine services stepped once a frame in step 8, right after queued completions: whatever delivers
// the results of work started earlier (the ad SDK, later the network). The world runs them; it knows
// nothing of what they are. A service is removed when the handle Add returned goes away.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class FrameServices;

// Owns one registration; moving it moves the registration, destroying or resetting it removes the service.
// Safe to outlive the FrameServices it came from.
class FrameServiceHandle {
public:
    FrameServiceHandle() = default;
    FrameServiceHandle(const FrameServiceHandle&) = delete;
    FrameServiceHandle& operator=(const FrameServiceHandle&) = delete;
    FrameServiceHandle(FrameServiceHandle&& o) noexcept;
    FrameServiceHandle& operator=(FrameServiceHandle&& o) noexcept;
    ~FrameServiceHandle() { Reset(); }

    void Reset();
    bool attached() const;

private:
    friend class FrameServices;
    FrameServiceHandle(std::weak_ptr<void> state, uint64_t id) : state_(std::move(state)), id_(id) {}
    std::weak_ptr<void> state_;
    uint64_t id_ = 0;
};

class FrameServices {
public:
    FrameServices();

    // Runs `step` every frame from the next Run on, in the order services were added.
    [[nodiscard]] FrameServiceHandle Add(std::function<void()> step);
    // Steps every service. One may add or remove services meanwhile: newcomers run from the next frame,
    // removed ones are not called again.
    void Run();
    size_t count() const;

private:
    friend class FrameServiceHandle;
    struct Entry {
        uint64_t id;
        std::shared_ptr<std::function<void()>> step;  // shared so that removing a running service is safe
    };
    struct State {
        std::vector<Entry> entries;
        uint64_t nextId = 1;
        bool removedSome = false;
    };
    static void Remove(State& state, uint64_t id);
    std::shared_ptr<State> state_;
};

}  // namespace platform
