// Timed sequences as C++20 coroutines. A function returning Sequence may co_await:
//   WaitSeconds(s)      game seconds (scaled time)
//   WaitRealSeconds(s)  real seconds (virtual in headless runs, advancing with the frame time)
//   WaitFrame()         resumes in the next frame's sequence step
//   WaitTween(handle)   until the tween completes or is killed
//   WaitTask(task)      until an asynchronous task (or another started sequence) is done
//   AnotherSequence()   runs it inline and continues when it ends
// Sequences are started through Component::StartSequence and die with the object that started them:
// a sequence whose owner is gone never resumes.
// A wait that ends during the sequence pass (a task completed by another sequence, or a wait shorter than
// the rest of the frame) resumes in that same pass, and every timed wait is measured from the moment the
// previous wait really ended, not from the frame that noticed it: waits of 50 ms repeated keep a cadence
// of 50 ms at any frame rate. A zero wait begun in the pass resumes in the next frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "platform/Ref.h"

namespace platform {

class World;

// A point of time within a frame on both clocks. Frame 0 stands for "now, wherever the frame is".
struct Moment {
    uint64_t frame = 0;
    double time = 0;      // game seconds
    double realtime = 0;  // real seconds
};

// Completion flag of an asynchronous operation, shared between the operation and its waiters.
// A default Task holds nothing and counts as done, so waits that need no task allocate nothing.
class Task {
public:
    Task() = default;
    // A task that is not done until Complete() is called on it (or on a copy).
    static Task Pending() {
        Task t;
        t.state_ = std::make_shared<State>();
        return t;
    }
    static Task Completed() { return Task(); }
    void Complete() { CompleteAt({}); }
    // Completes it as of `at`, so that a sequence resuming on it measures its next wait from there.
    void CompleteAt(const Moment& at) {
        if (state_ && !state_->done) {
            state_->done = true;
            state_->at = at;
        }
    }
    bool done() const { return !state_ || state_->done; }
    Moment completedAt() const { return state_ ? state_->at : Moment{}; }

private:
    struct State {
        bool done = false;
        Moment at;
    };
    std::shared_ptr<State> state_;
};

struct TweenHandle;
struct SequenceState;  // the scheduler's record of a started sequence (engine side)

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        SequenceState* state = nullptr;
        std::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a sequence from another one runs it inline.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// A started sequence: can be stopped, and awaited through its task.
class SequenceHandle {
public:
    SequenceHandle() = default;
    SequenceHandle(World* world, uint64_t id, Task done) : world_(world), id_(id), done_(std::move(done)) {}
    void Stop();
    bool running() const { return world_ && !done_.done(); }
    const Task& task() const { return done_; }

private:
    World* world_ = nullptr;
    uint64_t id_ = 0;
    Task done_;
};

enum class WaitKind : uint8_t { None, GameSeconds, RealSeconds, Frame, Tween, Task };

// Awaitables.
struct SequenceWait {
    WaitKind kind;
    float seconds = 0;
    uint32_t tweenId = 0, tweenGen = 0;
    Task task;
    bool await_ready() const noexcept { return kind == WaitKind::Task && task.done(); }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};

inline SequenceWait WaitSeconds(float s) {
    return {WaitKind::GameSeconds, s};
}
inline SequenceWait WaitRealSeconds(float s) {
    return {WaitKind::RealSeconds, s};
}
inline SequenceWait WaitFrame() {
    return {WaitKind::Frame};
}
SequenceWait WaitTween(const TweenHandle& tween);
inline SequenceWait WaitTask(Task task) {
    return {WaitKind::Task, 0, 0, 0, std::move(task)};
}
inline SequenceWait WaitSequence(const SequenceHandle& s) {
    return WaitTask(s.task());
}

}  // namespace platform
