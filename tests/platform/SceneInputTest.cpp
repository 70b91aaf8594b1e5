// Taps across a scene load: a button that leaves its scene and a button of the next scene at the same
// place on screen. Whatever the player pressed while the load was coming belongs to the scene that went.
#include <gtest/gtest.h>

#include <ostream>

#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

constexpr Vector2 kSpot{540, 300};

// "Leaving" holds a button that loads "Arrived"; "Arrived" holds one at the same place that only counts.
struct TwoScenes {
    TestWorld tw;
    int leaves = 0;
    int arrivals = 0;
    Button* keeper = nullptr;  // a button that survives loads, away from the spot

    TwoScenes() {
        tw.world.RegisterScene("Leaving", [this](World& w) {
            AddButton(w, "Leave")->AddListener([this, &w] {
                ++leaves;
                w.LoadScene("Arrived");
            });
        });
        tw.world.RegisterScene("Arrived",
                               [this](World& w) { AddButton(w, "Stay")->AddListener([this] { ++arrivals; }); });
        tw.world.LoadSceneImmediately(0);
        tw.world.BuildPersistent([this](World& w) { keeper = Element(w, Canvas(w, "Overlay"), "Keep", {540, 1500}); });
        tw.Step();
    }
    static GameObject* Canvas(World& w, const char* name) {
        GameObject* canvas = w.CreateObject(name);
        canvas->AddComponent<platform::Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        return canvas;
    }
    static Button* Element(World& w, GameObject* canvas, const char* name, Vector2 at) {
        GameObject* go = w.CreateObject(name, &canvas->transform());
        go->AddComponent<RectTransform>()->Place(at.x, at.y, 200, 200);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    static Button* AddButton(World& w, const char* name) { return Element(w, Canvas(w, "Canvas"), name, kSpot); }
    void At(uint64_t frame, PointerAction action, Vector2 p = kSpot) { tw.backend.PointerAt(frame, action, p); }
};

// A double tap on the leaving button, by the frames its four events come in (the first Step after the
// fixture is frame 2).
struct DoubleTap {
    const char* name;
    uint64_t down1, up1, down2, up2;
    int arrivals;  // clicks the next scene's button hears
};

void PrintTo(const DoubleTap& c, std::ostream* os) {
    *os << c.name;
}

class DoubleTapAcrossALoad : public testing::TestWithParam<DoubleTap> {};

TEST_P(DoubleTapAcrossALoad, OnlyATapAfterTheLoadFrameWorksTheNextScene) {
    const DoubleTap& c = GetParam();
    TwoScenes s;
    s.At(c.down1, PointerAction::Down);
    s.At(c.up1, PointerAction::Up);
    s.At(c.down2, PointerAction::Down);
    s.At(c.up2, PointerAction::Up);
    s.tw.Step(8);
    EXPECT_EQ(s.tw.world.activeScene().name, "Arrived");
    EXPECT_EQ(s.leaves, 1) << "the second tap never works the leaving button either";
    EXPECT_EQ(s.arrivals, c.arrivals);
    // The next scene's button is not left half-pressed: a later tap works it as always.
    s.tw.Tap(kSpot);
    EXPECT_EQ(s.arrivals, c.arrivals + 1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, DoubleTapAcrossALoad,
                         testing::Values(
                             // Both taps in one frame: the second comes while the load is pending.
                             DoubleTap{"BothInOneFrame", 2, 2, 2, 2, 0},
                             // The first release loads; the second tap comes with it.
                             DoubleTap{"SecondWithTheLeavingRelease", 2, 3, 3, 3, 0},
                             // The second tap came while the load frame ran: read in the new scene's first frame.
                             DoubleTap{"SecondInTheFirstFrameAfter", 2, 2, 3, 3, 0},
                             DoubleTap{"SecondPressInTheFirstFrameReleasedLater", 2, 2, 3, 6, 0},
                             // A press while the load was pending, released in the new scene.
                             DoubleTap{"SecondPressPendingReleasedAfter", 2, 2, 2, 4, 0},
                             // Once the new scene's first frame has gone, taps are the player's again.
                             DoubleTap{"SecondAFrameLater", 2, 2, 4, 4, 1}),
                         [](const testing::TestParamInfo<DoubleTap>& i) { return std::string(i.param.name); });

TEST(Scenes, APressHeldAcrossALoadIsNoClickInTheNextScene) {
    TwoScenes s;
    // Pressed on the leaving button, the scene replaced by other means, released over the new button.
    s.At(2, PointerAction::Down);
    s.tw.Step();
    s.tw.world.LoadScene("Arrived");
    EXPECT_TRUE(s.tw.world.pointerHeldBack()) << "a load is pending";
    s.tw.Step();
    EXPECT_TRUE(s.tw.world.pointerHeldBack()) << "what comes now was aimed at the scene that went";
    s.tw.Step();
    EXPECT_FALSE(s.tw.world.pointerHeldBack());
    s.At(5, PointerAction::Up);
    s.tw.Step(2);
    EXPECT_EQ(s.leaves, 0);
    EXPECT_EQ(s.arrivals, 0);

    // A press on a button that survives the load is let go with it: no click, not left pressed.
    int kept = 0;
    s.keeper->AddListener([&] { ++kept; });
    s.At(7, PointerAction::Down, {540, 1500});
    s.tw.Step();
    ASSERT_TRUE(s.keeper->pressed());
    s.tw.world.LoadScene("Leaving");
    s.tw.Step(2);
    EXPECT_FALSE(s.keeper->pressed());
    s.At(10, PointerAction::Up, {540, 1500});
    s.tw.Step();
    EXPECT_EQ(kept, 0);
    s.tw.Tap({540, 1500});
    EXPECT_EQ(kept, 1);
}

}  // namespace
