// Sequences, timed calls and tweens: waits, ownership, completion order and duration 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TweenAnimation.h"
#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Steps a small world frame by frame and compares the frame numbers, values and callback order
// that come out with those worked out by hand. Sequences and named timers are started through an
// empty component, so they belong to its object, while tweens are started on the world and tied to
// the object they change. A test sets tw.dt before stepping, since the expected frames follow from
// it. Later tests combine the parts: a sequence waits for a tween, a tween callback starts another
// tween, and posted work follows LateUpdate.
struct Host : Component {};

// The world and the log are held by reference across the waits, so both must outlive the running
// sequence.
Sequence Steps(World& w, std::vector<std::string>& log) {
    log.push_back("begin@" + std::to_string(w.time.frameCount));
    co_await WaitFrame();
    log.push_back("frame@" + std::to_string(w.time.frameCount));
    co_await WaitSeconds(0.5f);
    log.push_back("half@" + std::to_string(w.time.frameCount));
}

TEST(Sequences, RunAtOnceToFirstWaitThenResumeOnLaterFrames) {
    std::vector<std::string> log;
    TestWorld tw;
    tw.dt = 0.1f;
    auto* host = tw.world.CreateObject("host")->AddComponent<Host>();
    tw.Step();  // frame 1
    SequenceHandle h = host->StartSequence(Steps(tw.world, log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1"}));
    EXPECT_TRUE(h.running());
    tw.Step(10);
    // Frame 2 resumes the one-frame wait at t=0.2; half a second later is t=0.7, frame 7.
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "frame@2", "half@7"}));
    EXPECT_FALSE(h.running());
}

Sequence Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await WaitSeconds(0.2f);
    log.push_back("inner end");
}

// The task is taken by value, yet completing the caller's copy wakes this sequence: copies of a
// Task share one state.
Sequence Outer(std::vector<std::string>& log, Task task) {
    co_await Inner(log);
    log.push_back("after inner");
    co_await WaitTask(task);
    log.push_back("after task");
}

TEST(Sequences, AwaitNestedSequencesAndTasks) {
    std::vector<std::string> log;
    TestWorld tw;
    tw.dt = 0.1f;
    auto* host = tw.world.CreateObject("host")->AddComponent<Host>();
    Task task = Task::Pending();
    host->StartSequence(Outer(log, task));
    // The inner wait of 0.2 s ends in frame 2. The other three steps show that the sequence stays
    // parked while the task is pending.
    tw.Step(5);
    EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end", "after inner"}));
    task.Complete();
    tw.Step();
    EXPECT_EQ(log.back(), "after task");
}

Sequence Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await WaitFrame();
    }
}

TEST(Sequences, DieWithTheirObjectAndCanBeStopped) {
    std::vector<std::string> log;
    TestWorld tw;
    int a = 0, b = 0;
    GameObject* goA = tw.world.CreateObject("a");
    GameObject* goB = tw.world.CreateObject("b");
    goA->AddComponent<Host>()->StartSequence(Forever(a));
    SequenceHandle hb = goB->AddComponent<Host>()->StartSequence(Forever(b));
    tw.Step(3);
    // One tick at the start, before any step, and one in each of the three frames.
    EXPECT_EQ(a, 4);
    tw.world.Destroy(goA);
    tw.Step(3);
    EXPECT_EQ(a, 5) << "runs in the frame it was destroyed in, never after";
    hb.Stop();
    const int bAtStop = b;
    tw.Step(3);
    EXPECT_EQ(b, bAtStop);
    // One sequence ended with its object and the other through its handle; neither may stay behind
    // in the world's count.
    EXPECT_EQ(tw.world.runningSequences(), 0u);
}

TEST(Sequences, ReplacedSceneSequencesNeverResume) {
    TestWorld tw;
    // Both the first load and the reload count into this variable. If the old sequence survived
    // the reload, the last two steps would add four ticks instead of two.
    int ticks = 0;
    tw.world.RegisterScene("S",
                           [&](World& w) { w.CreateObject("h")->AddComponent<Host>()->StartSequence(Forever(ticks)); });
    tw.world.LoadSceneImmediately(0);
    tw.Step(2);
    const int before = ticks;
    tw.world.LoadScene("S");
    tw.Step();  // the old scene's sequence still ticks this frame, then the scene is replaced
    const int afterLoad = ticks;
    tw.Step(2);
    EXPECT_EQ(afterLoad, before + 2) << "old one ticked once more, new one started";
    EXPECT_EQ(ticks, afterLoad + 2) << "only the new scene's sequence runs";
}

// A wait of 50 ms repeated, either in the sequence itself or through a child sequence it waits for
// (as a pick-up ripple waits for each pop). Records the real time of every step.
Sequence Pop(World&) {
    // Does nothing but wait, so any delay seen through the child comes from starting it and from
    // handing control back to the parent.
    co_await WaitRealSeconds(0.05f);
}

Sequence Cadence(World& w, Host& host, bool throughChild, int steps, std::vector<double>& at) {
    for (int k = 0; k < steps; ++k) {
        if (throughChild)
            co_await WaitSequence(host.StartSequence(Pop(w)));
        else
            co_await WaitRealSeconds(0.05f);
        // Stored after the wait, so entry k - 1 holds the time at which step k was reached.
        at.push_back(w.time.realtimeSinceStartup);
    }
}

struct CadenceCase {
    int fps;
    bool throughChild;
};

void PrintTo(const CadenceCase& c, std::ostream* os) {
    *os << c.fps << " fps, " << (c.throughChild ? "through a child sequence" : "in the sequence");
}

class CadenceTest : public testing::TestWithParam<CadenceCase> {};

// The next wait has to count from when the last one was due, not from the frame that noticed it.
// At 30 fps step 1 is due at 50 ms and seen at 66.7 ms; step 2 is due at 100 ms and seen in frame
// 3. Counted from 66.7 ms it would be due at 116.7 ms and seen at 133.3 ms, a whole frame late.
TEST_P(CadenceTest, RepeatedWaitsKeepTheirLengthAtAnyFrameRate) {
    const CadenceCase& c = GetParam();
    TestWorld tw;
    tw.dt = 1.0f / static_cast<float>(c.fps);
    auto* host = tw.world.CreateObject("host")->AddComponent<Host>();
    tw.Step();
    const double t0 = tw.world.time.realtimeSinceStartup;
    std::vector<double> at;
    constexpr int kSteps = 40;
    host->StartSequence(Cadence(tw.world, *host, c.throughChild, kSteps, at));
    // The last step is due at 2.0 s; the extra 0.2 s is two frames at the slowest rate, 10 fps.
    tw.StepSeconds(kSteps * 0.05 + 0.2);
    ASSERT_EQ(at.size(), static_cast<size_t>(kSteps));
    // Step k comes in the first frame that reaches k × 50 ms: late by less than a frame, never drifting.
    for (int k = 1; k <= kSteps; ++k) {
        EXPECT_GE(at[k - 1] - t0, k * 0.05 - 1e-6) << "step " << k;
        // The small margin is subtracted here, so a step exactly one frame late fails even if
        // rounding makes it look slightly earlier.
        EXPECT_LT(at[k - 1] - t0, k * 0.05 + tw.dt - 1e-6) << "step " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, CadenceTest,
                         testing::Values(CadenceCase{30, false}, CadenceCase{60, false}, CadenceCase{144, false},
                                         CadenceCase{30, true}, CadenceCase{60, true}, CadenceCase{144, true},
                                         // Waits shorter than a frame: two steps in some frames.
                                         CadenceCase{10, false}, CadenceCase{10, true}),
                         [](const testing::TestParamInfo<CadenceCase>& i) {
                             // Test names may hold only letters, digits and underscores, so the
                             // readable text from PrintTo cannot serve here.
                             return std::to_string(i.param.fps) + "Fps" +
                                    (i.param.throughChild ? "ThroughChild" : "Direct");
                         });

Sequence ZeroWaits(World& w, std::vector<uint64_t>& frames) {
    for (int k = 0; k < 3; ++k) {
        // Unlike a short positive wait, which can end twice in one frame, a zero wait must give up
        // the frame. Otherwise a loop of zero waits would never let the frame finish.
        co_await WaitSeconds(0.0f);
        frames.push_back(w.time.frameCount);
    }
}

TEST(Sequences, AZeroWaitBegunInThePassResumesNextFrame) {
    TestWorld tw;
    auto* host = tw.world.CreateObject("host")->AddComponent<Host>();
    tw.Step();  // frame 1
    std::vector<uint64_t> frames;
    host->StartSequence(ZeroWaits(tw.world, frames));
    tw.Step(4);
    // Begun outside the pass it ends in this frame's pass; the later ones, begun in the pass, a frame apart.
    EXPECT_EQ(frames, (std::vector<uint64_t>{2, 3, 4}));
}

TEST(Timers, InvokeOnceRepeatAndCancel) {
    TestWorld tw;
    tw.dt = 0.1f;
    auto* host = tw.world.CreateObject("host")->AddComponent<Host>();
    std::vector<uint64_t> once, repeat;
    host->Invoke("once", 0.3f, [&] { once.push_back(tw.world.time.frameCount); });
    host->InvokeRepeating("rep", 0.0f, 0.4f, [&] { repeat.push_back(tw.world.time.frameCount); });
    EXPECT_TRUE(host->IsInvoking("rep"));
    tw.Step(9);
    // The next repeat would be due at t = 1.2, in frame 12, which lies within the five steps that
    // follow.
    host->CancelInvoke("rep");
    tw.Step(5);
    EXPECT_EQ(once, (std::vector<uint64_t>{3}));
    // Repeats are counted from the due time 0, not from the first run at 0.1; otherwise they would
    // come at 0.5 and 0.9, in frames 5 and 9.
    EXPECT_EQ(repeat, (std::vector<uint64_t>{1, 4, 8}));  // t = 0.1 (first frame), 0.4, 0.8
    EXPECT_FALSE(host->IsInvoking("rep"));
}

TEST(Tweens, MoveReachesTargetAndCompletionsFireInCreationOrder) {
    TestWorld tw;
    tw.dt = 0.1f;
    GameObject* a = tw.world.CreateObject("a");
    GameObject* b = tw.world.CreateObject("b");
    std::vector<std::string> done;
    // The tween on b is made first although object a is older, so the expected order tells tween
    // creation from object creation.
    tw.world.tweens.Move(b->transform(), {0, 0, 10}, 0.5f).OnComplete([&] { done.push_back("b"); });
    tw.world.tweens.Move(a->transform(), {4, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        done.push_back("a");
    });
    tw.Step(2);
    EXPECT_NEAR(a->transform().position().x, 1.6f, 1e-4) << "linear at 40%";
    tw.Step(3);
    EXPECT_EQ(done, (std::vector<std::string>{"b", "a"}));
    EXPECT_FLOAT_EQ(b->transform().position().z, 10.0f);
}

TEST(Tweens, DurationZeroSetsTheEndValueAtOnceAndCompletesNextStep) {
    TestWorld tw;
    GameObject* a = tw.world.CreateObject("a");
    bool completed = false;
    // OnComplete is attached after Move has returned, so a completion fired inside Move would have
    // no callback to call yet.
    tw.world.tweens.Move(a->transform(), {1, 2, 3}, 0.0f).OnComplete([&] { completed = true; });
    EXPECT_EQ(a->transform().position(), Vector3(1, 2, 3));
    EXPECT_FALSE(completed);
    tw.Step();
    EXPECT_TRUE(completed);
}

TEST(Tweens, ADelayedTweenOfDurationZeroWaitsForItsDelay) {
    TestWorld tw;
    tw.dt = 0.1f;
    auto* image = tw.world.CreateObject("notice")->AddComponent<Image>();
    image->color.a = 1.0f;
    tw.world.tweens.Fade(*image, 0.0f, 0.0f).SetDelay(0.5f);
    // The delay is also attached after the call that makes the tween, and the end value must not
    // show before it has passed.
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // The checks fall at 0.4 s and 0.6 s, on either side of the delay, so rounding at exactly 0.5
    // s does not matter.
    tw.Step(4);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    tw.Step(2);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST(Tweens, DieWithTheirObjectWithoutCallbacks) {
    TestWorld tw;
    GameObject* a = tw.world.CreateObject("a");
    bool completed = false;
    tw.world.tweens.Move(a->transform(), {1, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    tw.Step();
    tw.world.Destroy(a);
    tw.Step(120);
    EXPECT_FALSE(completed);
    // The tween must leave the active list as well, not just stay silent.
    EXPECT_EQ(tw.world.tweens.ActiveCount(), 0u);
}

TEST(Tweens, CallbacksMayStartTweensThatRunFromTheNextStep) {
    TestWorld tw;
    tw.dt = 0.1f;
    GameObject* a = tw.world.CreateObject("a");
    float value = 0;
    // A Float tween has no object of its own to change, so the life reference ties it to one.
    tw.world.tweens.Float(a->lifeRef(), 0, 1, 0.1f, [&](float v) { value = v; }).OnComplete([&] {
        tw.world.tweens.Float(a->lifeRef(), 1, 3, 0.2f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    });
    tw.Step();
    // The second tween already exists here but has not advanced. The next step takes it halfway
    // from 1 to 3, which gives 2.
    EXPECT_FLOAT_EQ(value, 1.0f);
    tw.Step();
    EXPECT_NEAR(value, 2.0f, 1e-5);
}

TEST(Tweens, LoopsCarryLeftoverTimeAndYoyoReturns) {
    TestWorld tw;
    GameObject* a = tw.world.CreateObject("a");
    tw.dt = 0.15f;
    tw.world.tweens.LocalMove(a->transform(), {1, 0, 0}, 0.1f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    tw.Step();  // 0.15 s: first loop done, 0.05 s into the way back
    EXPECT_NEAR(a->transform().localPosition().x, 0.5f, 1e-4);
    tw.Step();
    // The second step brings the total to 0.3 s, past the 0.2 s of both loops, so the value must
    // stop at the start and not overshoot.
    EXPECT_NEAR(a->transform().localPosition().x, 0.0f, 1e-6);
}

TEST(Tweens, JumpArcsAndLands) {
    TestWorld tw;
    tw.dt = 0.1f;
    GameObject* a = tw.world.CreateObject("a");
    tw.world.tweens.Jump(a->transform(), {0, 0, 4}, 3.0f, 1, 0.4f);
    // Half of the 0.4 s has passed, so the object is near the top of its arc of height 3.
    tw.Step(2);
    EXPECT_GT(a->transform().position().y, 2.0f);
    tw.Step(2);
    // Compared exactly: the landing must give the end position itself, with no small height left
    // over from the arc.
    EXPECT_EQ(a->transform().position(), Vector3(0, 0, 4));
}

TEST(Tweens, TextChangesProgressivelyAndFadeReachesItsAlpha) {
    TestWorld tw;
    tw.dt = 0.25f;
    GameObject* go = tw.world.CreateObject("t");
    auto* text = go->AddComponent<Text>();
    auto* image = go->AddComponent<Image>();
    text->text = "0%";
    tw.world.tweens.TextTo(*text, "100%", 1.0f).SetEase(Ease::Linear);
    tw.world.tweens.Fade(*image, 0.0f, 1.0f);
    tw.Step(2);
    EXPECT_EQ(text->text, "10");  // half of the new string, nothing left of the old one
    tw.Step(2);
    EXPECT_EQ(text->text, "100%");
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST(Tweens, TweenAnimationRestartsFromItsRestPose) {
    TestWorld tw;
    GameObject* go = tw.world.CreateObject("pop");
    auto* anim = go->AddComponent<TweenAnimation>();
    anim->duration = 0.05f;
    anim->endValue = Vector3(1.5f);
    anim->Restart();
    tw.Step(2);
    // Restarting must first put the rest scale back. If it took the current scale as its new rest,
    // repeated restarts would leave the object at a different size.
    anim->Restart();
    EXPECT_EQ(go->transform().localScale(), Vector3(1.0f));
    tw.Step(20);
    EXPECT_EQ(go->transform().localScale(), Vector3(1.0f)) << "yoyo back to rest";
    EXPECT_FALSE(anim->isPlaying());
}

Sequence WaitsForTween(World& w, GameObject* go, bool& after) {
    co_await WaitTween(w.tweens.Move(go->transform(), {1, 0, 0}, 0.2f));
    after = true;
}

TEST(Tweens, SequenceCanWaitForATween) {
    TestWorld tw;
    tw.dt = 0.1f;
    GameObject* go = tw.world.CreateObject("a");
    bool after = false;
    go->AddComponent<Host>()->StartSequence(WaitsForTween(tw.world, go, after));
    tw.Step(2);
    // The tween has run its 0.2 s by the second step, but the sequence resumes only in the step
    // after that.
    EXPECT_FALSE(after);
    tw.Step();
    EXPECT_TRUE(after);
}

TEST(Ease, EndpointsAndDefault) {
    // Some of these curves, such as OutBack and OutElastic, overshoot on the way, so only the two
    // ends are checked for the whole list.
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::OutBack,
                   Ease::InOutSine, Ease::OutBounce, Ease::OutElastic}) {
        EXPECT_NEAR(EvaluateEase(e, 0.0f), 0.0f, 1e-5);
        EXPECT_NEAR(EvaluateEase(e, 1.0f), 1.0f, 1e-5);
    }
    // OutQuad is 1 - (1 - t)², so t = 0.5 gives 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace

namespace {

TEST(Completions, PostedWorkRunsAfterLateUpdateOnlyWhileItsOwnerLives) {
    TestWorld tw;
    struct Late : Component {
        std::vector<std::string>* log;
        explicit Late(std::vector<std::string>* l) : log(l) {}
        void LateUpdate() override { log->push_back("late"); }
    };
    std::vector<std::string> log;
    GameObject* owner = tw.world.CreateObject("owner");
    owner->AddComponent<Late>(&log);
    GameObject* gone = tw.world.CreateObject("gone");
    // Taken while the object is still alive; the reference may outlast it and then tells Post that
    // the owner is gone.
    LifeRef goneRef = gone->lifeRef();
    tw.world.Destroy(gone);
    // Lets the destruction take effect before anything is posted, and adds the first "late" to the
    // log.
    tw.Step();
    tw.world.Post(owner->lifeRef(), [&] { log.push_back("done"); });
    tw.world.Post(goneRef, [&] { log.push_back("never"); });
    tw.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "late", "done"}));
}

}  // namespace
