// Pausing the world and the app's life signals a backend raises: focus and the request to go back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Tween.h"
#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Counts its Updates and runs a sequence of real and game waits, a tween and a timed call.
struct Busy : Component {
    int updates = 0;
    int timed = 0;
    std::vector<std::string> log;
    float value = 0.0f;
    void Update() override { ++updates; }
    // The waits end at about 0.1 s, 0.3 s and one frame later, and the entries carry the game
    // time, so a wait that ran on during a pause would leave a different stamp.
    Sequence Steps() {
        co_await WaitRealSeconds(0.1f);
        log.push_back("real@" + std::to_string(world().time.time));
        co_await WaitSeconds(0.2f);
        log.push_back("game@" + std::to_string(world().time.time));
        co_await WaitFrame();
        log.push_back("frame@" + std::to_string(world().time.time));
    }
    void Begin() {
        StartSequence(Steps());
        // The tween takes 0.5 s but Play runs 0.4 s after Begin, so value is caught under way at
        // about 0.8, where one extra frame would add 0.02.
        world().tweens.FloatTo(lifeRef(), &value, 1.0f, 0.5f).SetEase(Ease::Linear);
        Invoke("timed", 0.25f, [this] { ++timed; });
    }
};

// Copies of Busy's results, since the component goes with the TestWorld when Play returns.
struct Outcome {
    std::vector<std::string> log;
    int updates = 0, timed = 0;
    float value = 0.0f;
    double time = 0.0;
};

// Plays 40 frames of 10 ms, paused for `pausedFrames` frames after `pauseAt` of them.
Outcome Play(int pauseAt, int pausedFrames) {
    TestWorld tw;
    tw.dt = 0.01f;
    auto* busy = tw.world.CreateObject("busy")->AddComponent<Busy>();
    // Busy gets its first Update before Begin, so a run counts 41 updates: this one and the 40 of
    // the loop.
    tw.Step();
    busy->Begin();
    for (int i = 0; i < 40; ++i) {
        // A pauseAt of -1 matches no frame, which gives the run without a pause.
        if (i == pauseAt) {
            tw.world.SetPaused(true);
            tw.Step(pausedFrames);
            tw.world.SetPaused(false);
        }
        tw.Step();
    }
    return {busy->log, busy->updates, busy->timed, busy->value, tw.world.time.time};
}

TEST(Pause, NothingAdvancesWhilePausedAndTheRunResumesExactly) {
    const Outcome plain = Play(-1, 0);
    // Pauses right after Begin (0), in the real wait (5), in the game wait (12, 22) and around the
    // call timed at 0.25 s (26). The 30 paused frames last 0.3 s, longer than any of these waits,
    // and even the real-time one has to stand still.
    for (int at : {0, 5, 12, 22, 26}) {
        SCOPED_TRACE(at);
        const Outcome paused = Play(at, 30);
        EXPECT_EQ(paused.log, plain.log);
        EXPECT_EQ(paused.updates, plain.updates);
        EXPECT_EQ(paused.timed, plain.timed);
        EXPECT_FLOAT_EQ(paused.value, plain.value);
        EXPECT_DOUBLE_EQ(paused.time, plain.time);
    }
}

// Input is delivered although the world stands still; otherwise a menu over a paused game could
// not be used to resume it.
TEST(Pause, ClicksStillArriveWhilePaused) {
    TestWorld tw;
    GameObject* root = tw.world.CreateObject("canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<RectTransform>()->Stretch();
    GameObject* b = tw.world.CreateObject("button", &root->transform());
    b->AddComponent<RectTransform>()->Place(100, 100, 100, 100);
    b->AddComponent<Image>();
    int clicks = 0;
    b->AddComponent<Button>()->AddListener([&] { ++clicks; });
    tw.Step();
    tw.world.SetPaused(true);
    tw.Tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

// Counts the offers, taken or not; its return value tells the world whether the request is used
// up.
struct Backer : Component {
    bool take = false;
    int asked = 0;
    bool OnBackRequested() override {
        ++asked;
        return take;
    }
};

TEST(Back, OfferedToListeningComponentsUntilOneTakesIt) {
    TestWorld tw;
    auto* hidden = tw.world.CreateObject("hidden")->AddComponent<Backer>();
    hidden->take = true;
    // It would take the request, so the false from RequestBack shows that an inactive object is
    // passed over.
    hidden->gameObject().SetActive(false);
    auto* declines = tw.world.CreateObject("declines")->AddComponent<Backer>();
    tw.Step();
    EXPECT_FALSE(tw.world.RequestBack());
    EXPECT_EQ(hidden->asked, 0);
    EXPECT_EQ(declines->asked, 1);
    // Made after the last Step: a component can be asked before its first frame.
    auto* takes = tw.world.CreateObject("takes")->AddComponent<Backer>();
    takes->take = true;
    EXPECT_TRUE(tw.world.RequestBack());
    EXPECT_EQ(takes->asked, 1);
}

struct Focus : Component {
    std::vector<bool> heard;
    void OnApplicationFocus(bool f) override { heard.push_back(f); }
};

// The headless backend raises them from its script as a window would: Escape asks to go back.
TEST(Back, HeadlessScriptRaisesFocusAndBack) {
    TestWorld tw;
    auto* focus = tw.world.CreateObject("focus")->AddComponent<Focus>();
    auto* backer = tw.world.CreateObject("backer")->AddComponent<Backer>();
    tw.backend.FocusAt(2, false);
    tw.backend.FocusAt(3, true);
    tw.backend.KeyAt(4, Key::Escape, true);
    // Press and release together make one request. Backer declines it, so it counts as not taken.
    tw.backend.KeyAt(5, Key::Escape, false);
    tw.Step(6);
    EXPECT_EQ(focus->heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(backer->asked, 1);
    EXPECT_EQ(tw.backend.backsNotTaken, 1);
}

}  // namespace
