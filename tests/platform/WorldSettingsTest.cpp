// Settings a game gives its world: the UI reference size, the keys input tracks, the contact sweep axis.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace platform;

namespace {

// The world is built on a reference to the backend, so the backend has to be declared first:
// members are constructed in the order they are declared and destroyed in reverse.
struct SetWorld {
    HeadlessBackend backend;
    World world;
    explicit SetWorld(WorldSettings s) : world(backend, std::move(s)) { world.log.echoToStderr = false; }
};

}  // namespace

TEST(WorldSettings, DefaultsAreThisGamesOwn) {
    const WorldSettings s;
    EXPECT_EQ(s.referenceSize, Vector2(kReferenceWidth, kReferenceHeight));
    EXPECT_EQ(s.trackedKeys.size(), 10u);
    EXPECT_NE(std::find(s.trackedKeys.begin(), s.trackedKeys.end(), Key::R), s.trackedKeys.end())
        << "the sandbox rig's way back to the start";
    EXPECT_EQ(s.sweepAxis, 2);
}

TEST(WorldSettings, TheCanvasSpansTheReferenceSize) {
    SetWorld w(WorldSettings{.referenceSize = {640.0f, 480.0f}});
    GameObject* canvas = w.world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    // Anchors 0 to 1 across with no extra width give the bar the canvas's full 640. Anchored and
    // pivoted at 1 downwards with a height of 100, it ends at 480 and so starts at 480 - 100 =
    // 380.
    auto* bar = w.world.CreateObject("Bar", &canvas->transform())->AddComponent<RectTransform>();
    bar->anchorMin = {0.0f, 1.0f};
    bar->anchorMax = {1.0f, 1.0f};
    bar->pivot = {0.5f, 1.0f};
    bar->sizeDelta = {0.0f, 100.0f};
    const Rect r = bar->ScreenRect();
    EXPECT_FLOAT_EQ(r.w, 640.0f);
    EXPECT_FLOAT_EQ(r.y, 380.0f) << "a bottom bar of the smaller screen";
}

TEST(WorldSettings, InputKeepsStateForTrackedKeysOnly) {
    SetWorld w(WorldSettings{.trackedKeys = {Key::W, Key::Enter}});
    // All four keys go down alike before the step, so only the tracked list can tell them apart
    // afterwards.
    for (Key k : {Key::W, Key::Enter, Key::A, Key::F11}) w.backend.KeyAt(1, k, true);
    w.world.Step(1.0f / 60.0f);
    const Input& in = w.world.input;
    EXPECT_TRUE(in.GetKeyDown(Key::W));
    EXPECT_TRUE(in.GetKey(Key::Enter));
    EXPECT_FALSE(in.GetKey(Key::A)) << "untracked";
    EXPECT_FALSE(in.GetKeyDown(Key::F11)) << "untracked";
}

TEST(WorldSettings, TheSweepAxisReachesTheContacts) {
    // 0 differs from the default of 2, so finding it in the contacts proves that the setting was
    // passed on.
    SetWorld w(WorldSettings{.sweepAxis = 0});
    EXPECT_EQ(w.world.contacts.sweepAxis, 0);
}
