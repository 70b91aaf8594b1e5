// Engine side of timed work: the records of started sequences, timed calls (Invoke) and queued
// completions, and the passes that run them in frame steps 4 and 8. Only engine sources include this;
// game code starts sequences and timed calls through Component and posts through World::Post.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace platform {

class Component;
class World;

// Clock comparisons allow this much rounding (the frame time is a float).
inline constexpr double kSequenceTimeEpsilon = 1e-6;

// Scheduler record of one started sequence (and any sequence it awaits inline).
struct SequenceState {
    uint64_t id = 0;
    World* world = nullptr;
    LifeRef owner;
    Sequence::Handle root;
    std::coroutine_handle<> resumePoint;
    WaitKind wait = WaitKind::None;
    double until = 0;
    uint64_t frame = 0;
    uint32_t tweenId = 0;
    uint32_t tweenGen = 0;
    Task task;
    Task done;
    bool finished = false;
};

namespace detail {

// Owned by the World, one per world.
class Scheduler {
public:
    explicit Scheduler(World& world) : world_(world) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    // Destroys the frames of every sequence still suspended.
    ~Scheduler();

    SequenceHandle StartSequence(LifeRef owner, Sequence seq);
    void StopSequence(uint64_t id);
    size_t runningSequences() const { return sequences_.size(); }
    // The moment a wait begun now is measured from: inside the sequence pass, where the wait that let the
    // running sequence resume ended; elsewhere the current time.
    Moment SequenceMoment() const;
    bool inSequencePass() const { return inSequencePass_; }

    void AddTimer(LifeRef owner, const Component* component, std::string name, float delay, float rate,
                  std::function<void()> fn);
    void CancelTimers(const Component* component, const std::string* name);
    bool HasTimer(const Component* component, const std::string& name) const;

    void Post(LifeRef owner, std::function<void()> fn);

    void RunSequences();    // frame step 4
    void RunTimers();       // frame step 4, after the sequences
    void RunCompletions();  // frame step 8

private:
    struct Timer {
        LifeRef owner;
        const Component* component;
        std::string name;
        double at;
        float rate;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct Completion {
        LifeRef owner;
        std::function<void()> fn;
    };
    bool SequenceReady(const SequenceState& s) const;
    Moment WaitEnd(const SequenceState& s) const;

    World& world_;
    std::vector<std::unique_ptr<SequenceState>> sequences_;
    std::vector<Timer> timers_;
    std::vector<Completion> completions_, completionsRunning_;
    uint64_t nextSequenceId_ = 1;
    bool inSequencePass_ = false;
    bool resuming_ = false;
    Moment resumeMoment_;
};

}  // namespace detail
}  // namespace platform
