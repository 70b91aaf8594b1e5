// Tweens: moves (world and local, one axis), jumps, scales, float values with a setter, text that
// changes progressively from the old string to the new, image fades and fills. Each tween belongs
// to the object it animates (or the owner given) and dies with it, without calling anything.
// Builder style: tweens.Move(t, to, 0.3f).SetEase(Ease::OutQuad).OnComplete([]{...});
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class Transform;
class Text;
class Image;
class TweenSystem;

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};
// The ease a tween has unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
float EvaluateEase(Ease ease, float t);

enum class LoopType : uint8_t { Restart, Yoyo };

// Handle to a tween; reads as inactive once it completed or was killed (slots are reused safely).
struct TweenHandle {
    TweenSystem* system = nullptr;
    uint32_t id = 0;
    uint32_t gen = 0;

    bool active() const;
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // loops = -1 repeats forever; a Yoyo loop plays forward then back.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Advance with real time instead of game time.
    TweenHandle& SetRealTime(bool real = true);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    // Stops the tween where it is; with complete, jumps to the end and fires OnComplete.
    void Kill(bool complete = false);
};

class TweenSystem {
public:
    TweenHandle Move(Transform& t, const Vector3& to, float duration);
    TweenHandle LocalMove(Transform& t, const Vector3& to, float duration);
    // Moves one world axis (0 x, 1 y, 2 z) and leaves the others free for other motion.
    TweenHandle MoveAxis(Transform& t, int axis, float to, float duration);
    TweenHandle Jump(Transform& t, const Vector3& to, float jumpPower, int numJumps, float duration);
    TweenHandle Scale(Transform& t, const Vector3& to, float duration);
    TweenHandle LocalRotate(Transform& t, const Vector3& eulerTo, float duration);
    TweenHandle Float(LifeRef owner, float from, float to, float duration, std::function<void(float)> setter);
    // Fast path for a plain float owned by `owner`.
    TweenHandle FloatTo(LifeRef owner, float* target, float to, float duration);
    TweenHandle TextTo(Text& text, std::string to, float duration);
    TweenHandle Fade(Image& image, float alpha, float duration);
    TweenHandle Fill(Image& image, float fillAmount, float duration);

    // Advances every tween that existed before this call; completions fire in creation order.
    void Step(float dt, float realDt);
    size_t ActiveCount() const { return active_.size() + pending_.size(); }

private:
    friend struct TweenHandle;
    enum class Kind : uint8_t {
        Move,
        LocalMove,
        MoveAxis,
        Jump,
        Scale,
        LocalRotate,
        Float,
        FloatPtr,
        Text,
        Fade,
        Fill
    };
    // Per-frame data of a tween, kept small so that stepping many tweens stays in cache.
    struct Rec {
        uint32_t gen = 0;
        bool alive = false;
        bool started = false;
        bool realTime = false;
        bool hasUpdate = false;
        bool instant = false;  // a duration-0 tween whose end value was set at creation
        Kind kind = Kind::Move;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        uint8_t axis = 0;
        int loops = 1;
        int loopIndex = 0;
        float duration = 0, invDuration = 0, delay = 0, elapsed = 0;
        float fromF = 0, toF = 0;
        void* target = nullptr;
        LifeRef owner;
    };
    // Everything else: vectors, callbacks, strings.
    struct Cold {
        int numJumps = 1;
        float jumpPower = 0;
        Vector3 from{0.0f}, to{0.0f};
        Quaternion fromQ{1, 0, 0, 0}, toQ{1, 0, 0, 0};
        std::function<void(float)> setter;
        std::function<void()> onComplete, onUpdate;
        std::string fromS, toS;
    };
    struct Slot {
        uint32_t id, gen;
    };
    // The phases of Step for one tween, in order.
    enum class Advanced : uint8_t { Gone, Waiting, Running };
    // Advance: the tween's clock moves on by this step's game or real time. A tween whose owner went is
    // freed without a call (Gone), one still in its delay waits (Waiting); the first running step takes
    // the start value from the target.
    Advanced Advance(const Slot& slot, float dt, float realDt);
    // Loops: finished loops are counted off; gives the progress through the current one (1 once the last
    // one is over) and whether the tween finished.
    struct Progress {
        float value;
        bool finished;
    };
    Progress Loops(Rec& r);
    // Apply: the eased value at that progress (backwards on the odd loops of a yoyo) goes to the target
    // (r is record id; a setter may move the records, so r is not used after the value is set). True
    // when the tween calls out (a setter or an update callback), as it did before any call.
    bool ApplyProgress(uint32_t id, Rec& r, float progress);
    // Callbacks: the update callback, then, once finished, the tween is freed and its completion called.
    // False when the tween is done with (finished, or killed by a callback).
    bool Callbacks(const Slot& slot, bool finished, bool callsOut);

    TweenHandle Create(Kind kind, LifeRef owner, void* target, float duration);
    TweenHandle Instant(TweenHandle h);
    Rec* Find(uint32_t id, uint32_t gen);
    void Capture(uint32_t id);
    void Apply(uint32_t id, float progress);
    void Free(uint32_t id);

    std::vector<Rec> recs_;
    std::vector<Cold> cold_;
    std::vector<uint32_t> free_;
    std::vector<Slot> active_;
    std::vector<Slot> pending_;
};

}  // namespace platform
