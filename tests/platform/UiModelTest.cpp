// The UI model: layout rectangles, the topmost element taking the pointer, clicks, drags, toggles.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <limits>
#include <set>

#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Checks layout, pointer handling, cameras, stored preferences, random draws, animators and text
// scaling by setting up a world, stepping it and reading its state back. The pointer tests place
// elements on a Ui canvas, queue events on the backend and step a frame to have them handled. The
// drag tests put a logging probe under the pointer and compare its log in order. The text scale
// test needs no world, just a predicate.
struct DragProbe : Component {
    std::vector<std::string> log;
    Vector2 press{0.0f}, last{0.0f};
    bool ReceivesPointer() const override { return true; }
    void OnBeginDrag(PointerEventData& e) override {
        log.push_back("begin");
        press = e.pressPosition;
    }
    void OnDrag(PointerEventData& e) override {
        log.push_back("drag");
        last = e.position;
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
};

struct DragStrip : DragProbe {
    bool HandlesDrag() const override { return true; }
};

struct Ui {
    TestWorld tw;
    GameObject* canvas;
    Ui() {
        canvas = tw.world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
    }
    // The centre (cx, cy) counts from the parent's top-left corner, with y growing downwards; a
    // null parent means the canvas. Where two elements of the same parent overlap, the one created
    // later lies on top.
    template <class T>
    T* Element(const std::string& name, float cx, float cy, float w, float h, GameObject* parent = nullptr) {
        GameObject* go = tw.world.CreateObject(name, &(parent ? parent : canvas)->transform());
        go->AddComponent<RectTransform>()->Place(cx, cy, w, h);
        go->AddComponent<Image>();
        return go->AddComponent<T>();
    }
};

TEST(UiModel, RectanglesFollowAnchorsPivotAndParent) {
    Ui ui;
    GameObject* panel = ui.tw.world.CreateObject("Panel", &ui.canvas->transform());
    auto* rt = panel->AddComponent<RectTransform>();
    // The anchors span the parent's full width but no height, both lying on its bottom edge.
    // sizeDelta adds to that span, so the height is 0 + 200, and pivot y = 1 rests the panel's
    // bottom edge on the anchor.
    rt->anchorMin = {0.0f, 1.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->pivot = {0.5f, 1.0f};
    rt->sizeDelta = {0.0f, 200.0f};
    const Rect r = rt->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 0.0f);
    EXPECT_FLOAT_EQ(r.y, kReferenceHeight - 200.0f) << "a bottom bar 200 high across the screen";
    EXPECT_FLOAT_EQ(r.w, kReferenceWidth);
    GameObject* child = ui.tw.world.CreateObject("Child", &panel->transform());
    auto* crt = child->AddComponent<RectTransform>();
    // Place takes the centre: left is 100 - 80/2 = 60, top is 50 - 40/2 = 30 below the panel's
    // top.
    crt->Place(100, 50, 80, 40);
    const Rect c = crt->ScreenRect();
    EXPECT_FLOAT_EQ(c.x, 60.0f);
    EXPECT_FLOAT_EQ(c.y, kReferenceHeight - 200.0f + 30.0f);
}

TEST(UiModel, TheTopmostGraphicTakesThePointerAndNonInteractiveButtonsIgnoreIt) {
    Ui ui;
    int below = 0, above = 0;
    auto* b1 = ui.Element<Button>("Below", 540, 960, 400, 200);
    b1->AddListener([&] { ++below; });
    auto* b2 = ui.Element<Button>("Above", 540, 960, 200, 100);
    b2->AddListener([&] { ++above; });
    ui.tw.Tap({540, 960});
    // x = 400 lies inside Below (340..740) but left of Above (440..640). This tap comes second,
    // which is why Below ends up selected.
    ui.tw.Tap({400, 960});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
    EXPECT_EQ(ui.tw.world.ui.currentSelectedGameObject(), &b1->gameObject());
    b2->interactable = false;
    ui.tw.Tap({540, 960});
    EXPECT_EQ(above, 1) << "a non-interactive button still blocks, but does nothing";
    EXPECT_EQ(below, 1);
    b2->gameObject().SetActive(false);
    ui.tw.Tap({540, 960});
    EXPECT_EQ(below, 2) << "hidden elements take no pointer";
}

// A spans y 250..350 and B 260..360, so the release at y = 900 is over neither: whichever took the
// press, no click may follow.
TEST(UiModel, PressAndReleaseOverDifferentElementsIsNoClick) {
    Ui ui;
    int clicks = 0;
    ui.Element<Button>("A", 300, 300, 100, 100)->AddListener([&] { ++clicks; });
    ui.Element<Button>("B", 300, 310, 100, 100, nullptr);
    ui.tw.backend.Pointer(PointerAction::Down, {300, 260});
    ui.tw.Step();
    ui.tw.backend.Pointer(PointerAction::Up, {300, 900});
    ui.tw.Step();
    EXPECT_EQ(clicks, 0);
}

TEST(UiModel, DragsReportPressAndCurrentPositionsAndEndWithoutAClick) {
    Ui ui;
    auto* probe = ui.Element<DragProbe>("Pad", 540, 960, 1080, 1920);
    ui.tw.backend.Pointer(PointerAction::Down, {500, 1000});
    ui.tw.Step();
    for (int i = 1; i <= 3; ++i) {
        // Moves to 520, 540 and 560, one per frame. The first logs both begin and drag, and
        // OnBeginDrag still gets the press at 500, not 520.
        ui.tw.backend.Pointer(PointerAction::Move, {500.0f + 20.0f * i, 1000});
        ui.tw.Step();
    }
    // Released where the last move ended, so this frame has no movement: no fourth drag, and
    // fingerDelta is back to zero.
    ui.tw.backend.Pointer(PointerAction::Up, {560, 1000});
    ui.tw.Step();
    EXPECT_EQ(probe->log, (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));
    EXPECT_EQ(probe->press, Vector2(500, 1000));
    EXPECT_EQ(probe->last, Vector2(560, 1000));
    EXPECT_FLOAT_EQ(ui.tw.world.input.fingerDelta().x, 0.0f) << "finger movement is per frame";
}

TEST(UiModel, ADragBeginningOnAButtonGoesToTheStripBehindItAndAPressAloneStillClicks) {
    Ui ui;
    auto* strip = ui.Element<DragStrip>("Strip", 540, 960, 1080, 600);
    auto* button = ui.Element<Button>("Tile", 100, 100, 200, 200, &strip->gameObject());
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    // The button lies at (0..200, 660..860) on screen.
    ui.tw.Tap({100, 760});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(strip->log.empty());
    ui.tw.backend.Pointer(PointerAction::Down, {100, 760});
    ui.tw.Step();
    // A move of 140 turns the press into a drag, which goes past the button to its parent strip.
    // The release at 340 brings just end, no second drag.
    ui.tw.backend.Pointer(PointerAction::Move, {240, 760});
    ui.tw.Step();
    ui.tw.backend.Pointer(PointerAction::Up, {340, 760});
    ui.tw.Step();
    EXPECT_EQ(strip->log, (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_EQ(strip->press, Vector2(100, 760));
    EXPECT_EQ(clicks, 1) << "a drag is no click";
    EXPECT_FALSE(button->pressed());
}

TEST(UiModel, TogglesFlipOnClickAndTellOnlyRealChanges) {
    Ui ui;
    auto* toggle = ui.Element<Toggle>("T", 200, 200, 100, 100);
    std::vector<bool> heard;
    toggle->AddListener([&](bool on) { heard.push_back(on); });
    // The toggle starts on, so the tap is heard as false. SetIsOn(false) then changes nothing and
    // stays silent; the last call does change it, but its second argument keeps listeners from
    // hearing.
    ui.tw.Tap({200, 200});
    toggle->SetIsOn(false);
    toggle->SetIsOn(true, false);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_TRUE(toggle->isOn);
}

TEST(Cameras, TheCameraActivatedLastIsTheViewAndItBlendsIn) {
    TestWorld tw;
    GameObject* target = tw.world.CreateObject("target");
    auto cam = [&](const char* name, Vector3 offset, float blend) {
        auto* c = tw.world.CreateObject(name)->AddComponent<VirtualCamera>();
        c->SetFollow(&target->transform());
        c->followOffset = offset;
        c->blendTime = blend;
        return c;
    };
    // A blend time of 0 cuts, so one frame is enough here; b then takes 1 s to bring x from 0 to
    // 10.
    auto* a = cam("a", {0, 5, -10}, 0.0f);
    tw.Step();
    EXPECT_EQ(tw.world.cameras.position, Vector3(0, 5, -10));
    auto* b = cam("b", {10, 5, 0}, 1.0f);
    tw.Step();
    EXPECT_EQ(tw.world.cameras.live(), b);
    EXPECT_LT(tw.world.cameras.position.x, 5.0f) << "blending, not cut";
    tw.StepSeconds(1.1);
    EXPECT_EQ(tw.world.cameras.position, Vector3(10, 5, 0));
    b->gameObject().SetActive(false);
    tw.Step();
    EXPECT_EQ(tw.world.cameras.live(), a);
}

TEST(Device, PreferencesPersistInTheDataDirectoryAndRandomRangesAreHalfOpen) {
    const auto dir = std::filesystem::temp_directory_path() / ("snackline-prefs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        TestWorld tw;
        tw.world.device.SetPersistentDataPath(dir);
        tw.world.device.SetInt("COINS", 42);
        EXPECT_EQ(tw.backend.dataWrites, 1);  // the browser's backend writes it through to IndexedDB
        EXPECT_EQ(tw.world.device.GetInt("LEVEL"), 0);
    }
    {
        // The first world is destroyed by now, so 42 can come only from what it stored in the
        // directory.
        TestWorld tw;
        tw.world.device.SetPersistentDataPath(dir);
        EXPECT_EQ(tw.world.device.GetInt("COINS"), 42);
        EXPECT_TRUE(tw.world.device.HasKey("COINS"));
        std::set<int> seen;
        // With seven possible values, 500 draws practically never miss one, so the set shows that
        // -3 is included and 4 is not. The empty range 5..5 below gives its lower bound.
        for (int i = 0; i < 500; ++i) seen.insert(tw.world.device.RandomRange(-3, 4));
        EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
        EXPECT_EQ(tw.world.device.RandomRange(5, 5), 5);
    }
    std::filesystem::remove_all(dir);
}

// A seeded run must play the same in the browser build, whose standard library draws differently:
// these are the draws the desktop build has always made, pinned.
TEST(Device, SeededDrawsAreTheSameWhateverTheStandardLibrary) {
    TestWorld tw;
    // Seeded once: the cases and the float draws after them share one stream, so adding or
    // reordering draws can shift the values that follow.
    tw.world.device.Seed(2024);
    struct Case {
        int min, maxExclusive;
        std::vector<int> draws;
    };
    // The fourth case is 2^32 - 1 wide, more than an int holds, so it also covers ranges whose
    // width would overflow.
    const std::vector<Case> cases = {
        {0, 10, {6, 7, 2, 3}},
        {-5, 7, {-5, -4, 6, 1}},
        {0, 2, {0, 1, 1, 1}},
        {std::numeric_limits<int>::min(),
         std::numeric_limits<int>::max(),
         {1863927262, 1053090757, -1935671204, -1500132311}},
        {3, 4, {3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (size_t i = 0; i < c.draws.size(); ++i) got.push_back(tw.world.device.RandomRange(c.min, c.maxExclusive));
        EXPECT_EQ(got, c.draws) << "[" << c.min << ", " << c.maxExclusive << ")";
    }
    for (float expected : {2.33214283f, 0.33075726f, -0.447812319f, 1.98314333f})
        EXPECT_EQ(tw.world.device.RandomRange(-1.5f, 2.5f), expected);
}

TEST(Animators, TriggersEnterTheirStateAndOneShotsReturn) {
    TestWorld tw;
    GameObject* go = tw.world.CreateObject("figure");
    auto* anim = go->AddComponent<Animator>();
    AnimatorState eat;
    eat.length = 0.5f;
    eat.next = "Idle";
    anim->states["Eat"] = eat;
    anim->states["Idle"] = AnimatorState{};
    anim->triggers["Eat"] = "Eat";
    anim->defaultState = "Idle";
    tw.Step();
    anim->SetTrigger("Eat");
    EXPECT_EQ(anim->currentState(), "Eat");
    tw.StepSeconds(0.6);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(anim->triggerCount("Eat"), 1);
    anim->Play("Eat");
    EXPECT_EQ(anim->currentState(), "Eat");
}

}  // namespace

// Larger text: the largest step of the scale that fits, never below the normal size.
TEST(UiStyle, TextTakesTheLargestScaleThatFitsAndNeverLessThanItsOwn) {
    struct Case {
        float textScale;
        float fitsUpTo;  // fits(k) holds for k up to this
        float expected;
    };
    // The expected scales are 0.1 apart: room up to 1.25 gives 1.2, and 1.05 gives 1.0. At 0.5 not
    // even the normal size fits, yet 1.0 is the answer.
    for (const Case c : {Case{1.3f, 2.0f, 1.3f}, Case{1.3f, 1.25f, 1.2f}, Case{1.3f, 1.1f, 1.1f},
                         Case{1.3f, 1.05f, 1.0f}, Case{1.3f, 0.5f, 1.0f}, Case{1.0f, 2.0f, 1.0f}}) {
        std::vector<float> asked;
        const float got = platform::FittedTextScale(c.textScale, [&](float k) {
            asked.push_back(k);
            // The slack lets a step such as 1.1 pass its own limit when float arithmetic puts it
            // slightly above.
            return k <= c.fitsUpTo + 1e-4f;
        });
        EXPECT_NEAR(got, c.expected, 1e-4f) << c.textScale << " fitting up to " << c.fitsUpTo;
        // The normal size is the fallback, taken without asking whether it fits.
        for (float k : asked) EXPECT_GT(k, 1.0f);
    }
}
