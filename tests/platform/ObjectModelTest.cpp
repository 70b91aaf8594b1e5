// Lifecycle order, deferred destruction, handles, hierarchy and scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Drives a TestWorld through small object trees and compares what happened with an exact expected
// history. Recorder turns its component callbacks into "name.callback" lines in a vector owned by
// the test, so the order of calls across objects can be checked as a list. Tests act between calls
// to Step, which runs a frame: changes such as SetActive and AddComponent show in the log at once,
// while destruction and scene loads wait for the frame to end. Clearing the log between phases
// keeps earlier callbacks out of the next comparison.
struct Recorder : Component {
    std::vector<std::string>* out = nullptr;
    std::string name;
    Recorder(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
    // Reads name at the time of the call, so renaming a Recorder before it wakes changes the lines
    // it logs from then on.
    void Log(const char* what) { out->push_back(name + "." + what); }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationQuit() override { Log("OnApplicationQuit"); }
    void OnApplicationFocus(bool hasFocus) override { Log(hasFocus ? "Focus" : "FocusLost"); }
};

TEST(ObjectModel, LifecycleRunsInFrameOrder) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    TestWorld tw;
    GameObject* go = tw.world.CreateObject("a");
    // The object is already active and no build is open, so Awake and OnEnable run inside
    // AddComponent; Start waits for the first Step.
    go->AddComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    tw.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    log.clear();
    // Hiding logs OnDisable at once, the hidden frame adds nothing, and showing again logs
    // OnEnable without a second Awake.
    go->SetActive(false);
    tw.Step();
    go->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
    log.clear();
    tw.world.Destroy(go);
    EXPECT_TRUE(log.empty()) << "destroy is deferred";
    tw.Step();
    // The doomed object still gets a full Update and LateUpdate in its last frame, and OnDisable
    // comes before OnDestroy. Start is missing because it ran once before and showing the object
    // again does not repeat it.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST(ObjectModel, BuildScopeWakesAfterTheTreeIsComplete) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    TestWorld tw;
    // Instantiate runs this template as one build, so callbacks are held until it returns. That is
    // why "built" is logged first, then the root's callbacks, then the child's.
    Template t = [&](World& w, Transform* parent) {
        GameObject* root = w.CreateObject("root", parent);
        auto* r = root->AddComponent<Recorder>(&log, "root");
        r->name = "configured";  // set after AddComponent, seen by Awake
        GameObject* child = w.CreateObject("child", &root->transform());
        child->AddComponent<Recorder>(&log, "child");
        log.push_back("built");
        return root;
    };
    GameObject* root = tw.world.Instantiate(t);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"built", "configured.Awake", "configured.OnEnable", "child.Awake",
                                             "child.OnEnable"}));
}

TEST(ObjectModel, InactiveObjectsWakeWhenShownAndDisabledComponentsStartWhenEnabled) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    TestWorld tw;
    GameObject* parent = tw.world.CreateObject("p");
    // The parent is hidden before the child exists, so the child's component is added to an object
    // that is inactive through its parent, and even Awake is held back.
    parent->SetActive(false);
    GameObject* child = tw.world.CreateObject("c", &parent->transform());
    child->AddComponent<Recorder>(&log, "c");
    EXPECT_TRUE(log.empty());
    tw.Step();
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    log.clear();
    // Added to an object that is now active, this component wakes at once; it is disabled before
    // the next Step, so its Start is still owed when that frame runs.
    auto* r = child->AddComponent<Recorder>(&log, "d");
    r->SetEnabled(false);
    tw.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "d.Start"), 0);
    r->SetEnabled(true);
    tw.Step();
    // The owed Start runs in the first frame after enabling, and exactly once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "d.Start"), 1);
}

TEST(ObjectModel, DestroyedObjectStaysPresentUntilEndOfFrameThenHandlesReadNull) {
    TestWorld tw;
    GameObject* parent = tw.world.CreateObject("parent");
    GameObject* child = tw.world.CreateObject("child", &parent->transform());
    Ref<GameObject> childRef = child;
    Ref<GameObject> parentRef = parent;
    // Marks the parent without detaching anything: the hierarchy and the handles stay usable until
    // the Step below ends its frame.
    tw.world.Destroy(parent);
    EXPECT_EQ(parent->transform().childCount(), 1) << "still listed by its parent until the frame ends";
    EXPECT_TRUE(parent->destroyPending());
    EXPECT_TRUE(childRef);
    tw.Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(tw.world.objectCount(), 0u);
}

TEST(ObjectModel, DestroyingManyObjectsFromCallbacksIsSafe) {
    TestWorld tw;
    struct Killer : Component {
        std::vector<GameObject*> victims;
        void Update() override {
            // Victims are raw pointers, used in a single Update: the Killer destroys its own
            // object in the same frame, so no later Update passes on pointers to objects that are
            // gone.
            for (auto* v : victims) world().Destroy(v);
            world().Destroy(&gameObject());
        }
    };
    std::vector<GameObject*> objs;
    for (int i = 0; i < 20; ++i) objs.push_back(tw.world.CreateObject("o" + std::to_string(i)));
    auto* k = objs[0]->AddComponent<Killer>();
    for (int i = 1; i < 20; ++i) {
        // Objects with an odd index get a child whose Killer has no victims and destroys just
        // itself. Such a child can be asked for twice, by its own Update and through its parent,
        // which the removal has to tolerate. In all there are 20 objects and 10 children.
        if (i % 2) tw.world.CreateObject("child", &objs[i]->transform())->AddComponent<Killer>();
        k->victims.push_back(objs[i]);
    }
    tw.Step();
    tw.Step();
    EXPECT_EQ(tw.world.objectCount(), 0u);
}

TEST(ObjectModel, WorldAndLocalPositionsFollowTheParent) {
    TestWorld tw;
    GameObject* a = tw.world.CreateObject("a");
    a->transform().SetLocalPosition({1, 2, 3});
    a->transform().SetEulerAngles({0, 90, 0});
    GameObject* b = tw.world.CreateObject("b", &a->transform());
    b->transform().SetLocalPosition({0, 0, 1});
    const Vector3 p = b->transform().position();
    // The parent's turn of 90 degrees about y carries the local offset (0, 0, 1) to (1, 0, 0);
    // added to (1, 2, 3) that gives (2, 2, 3).
    EXPECT_NEAR(p.x, 2.0f, 1e-5);
    EXPECT_NEAR(p.z, 3.0f, 1e-5);
    b->transform().SetParent(nullptr);  // keeps its world position
    EXPECT_NEAR(b->transform().localPosition().x, 2.0f, 1e-5);
    // Passing false keeps the local numbers instead of the world position, so x stays 2 but is now
    // measured from a. Keeping the world position would bring it back to 0.
    b->transform().SetParent(&a->transform(), false);
    EXPECT_NEAR(b->transform().localPosition().x, 2.0f, 1e-5);
}

TEST(ObjectModel, GetComponentInChildrenSkipsInactiveUnlessAsked) {
    TestWorld tw;
    struct Marker : Component {};
    GameObject* root = tw.world.CreateObject("root");
    GameObject* hidden = tw.world.CreateObject("hidden", &root->transform());
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Marker>(true), nullptr);
}

TEST(Scenes, LoadReplacesTheSceneAtEndOfFrameAndKeepsSurvivors) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    TestWorld tw;
    int builtB = 0;
    tw.world.RegisterScene("A", [&](World& w) {
        w.CreateObject("inA")->AddComponent<Recorder>(&log, "inA");
        // Built through BuildPersistent, so keeper belongs to no scene and survives the load that
        // destroys inA.
        w.BuildPersistent([&](World& p) { p.CreateObject("keeper")->AddComponent<Recorder>(&log, "keeper"); });
    });
    tw.world.RegisterScene("B", [&](World& w) {
        ++builtB;
        w.CreateObject("inB");
    });
    // Loads by build index, which follows the order of registration: A is 0 and B is 1.
    tw.world.LoadSceneImmediately(0);
    tw.Step();
    // Drops the callbacks of the first load, so the searches below see just what replacing A
    // caused.
    log.clear();
    tw.world.LoadScene("B");
    EXPECT_EQ(tw.world.activeScene().name, "A") << "a load happens at the end of the frame";
    tw.Step();
    EXPECT_EQ(tw.world.activeScene().name, "B");
    EXPECT_EQ(builtB, 1);
    EXPECT_EQ(tw.world.FindObject("inA"), nullptr);
    EXPECT_NE(tw.world.FindObject("keeper"), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "inA.OnDestroy"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "keeper.OnDestroy"), log.end());
    EXPECT_EQ(tw.world.sceneList()[1].buildIndex, 1);
    // An unknown name is reported in the log by the call itself; the event count below stays at
    // two, one for A and one for B.
    tw.world.LoadScene("Nowhere");
    EXPECT_TRUE(tw.LogContains("Nowhere"));
    EXPECT_EQ(tw.CountEvents("scene"), 2);
}

TEST(Scenes, QuitCallsApplicationQuitThenDestroys) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    TestWorld tw;
    tw.world.CreateObject("a")->AddComponent<Recorder>(&log, "a");
    log.clear();
    tw.world.Quit();
    // Quit does its work without a Step, and the quit callback reaches a component that has not
    // yet had its Start.
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"}));
}

// Only enabled components of active objects hear a focus change; one disabled by an earlier listener
// of the same change does not.
TEST(Scenes, FocusChangesReachEveryEnabledComponent) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    TestWorld tw;
    GameObject* a = tw.world.CreateObject("a");
    a->AddComponent<Recorder>(&log, "a");
    tw.world.CreateObject("hidden")->AddComponent<Recorder>(&log, "hidden")->gameObject().SetActive(false);
    tw.world.CreateObject("off")->AddComponent<Recorder>(&log, "off")->SetEnabled(false);
    struct Disabler : Component {
        Component* target = nullptr;
        void OnApplicationFocus(bool) override { target->SetEnabled(false); }
    };
    // d is created before later, although its Disabler is added after later's Recorder. The
    // expected log has d's listener run first, so later logs OnDisable and misses the change.
    GameObject* d = tw.world.CreateObject("d");
    auto* later = tw.world.CreateObject("later")->AddComponent<Recorder>(&log, "later");
    d->AddComponent<Disabler>()->target = later;
    tw.Step();
    log.clear();
    tw.world.SetApplicationFocus(false);
    EXPECT_EQ(log, (std::vector<std::string>{"a.FocusLost", "later.OnDisable"}));
    log.clear();
    tw.world.SetApplicationFocus(true);
    // The Disabler hears this change too, but later is already off, so disabling it again logs
    // nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Focus"}));
}

// A component that hides its own object while being enabled (an item already unlocked): the object's
// children and its later components stay inactive, whether at creation or at a later showing.
TEST(ObjectModel, HidingTheObjectFromOnEnableKeepsItsChildrenAndLaterComponentsInactive) {
    struct HideOnEnable : Component {
        bool hide = true;
        void OnEnable() override {
            if (hide) gameObject().SetActive(false);
        }
    };
    for (const bool atCreation : {true, false}) {
        SCOPED_TRACE(atCreation ? "at creation" : "shown later");
        std::vector<std::string> log;  // outlives the world, whose teardown still logs
        TestWorld tw;
        // Holds the callbacks until EndBuild, so hide is set and the whole tree exists before
        // OnEnable can run.
        tw.world.BeginBuild();
        GameObject* go = tw.world.CreateObject("button");
        auto* hider = go->AddComponent<HideOnEnable>();
        hider->hide = atCreation;
        go->AddComponent<Recorder>(&log, "later");
        GameObject* label = tw.world.CreateObject("label", &go->transform());
        label->AddComponent<Recorder>(&log, "label");
        tw.world.EndBuild();
        if (!atCreation) {
            // In this case creation went through normally with hide off; the object is hidden,
            // armed and shown again, and the log is cleared so the legitimate first OnEnable lines
            // do not count.
            go->SetActive(false);
            hider->hide = true;
            log.clear();
            go->SetActive(true);
        }
        // The nested SetActive(false) from OnEnable has to win over the outer activation still in
        // progress, whether that is EndBuild or SetActive(true).
        EXPECT_FALSE(go->activeSelf());
        EXPECT_FALSE(label->activeInHierarchy());
        // A frame runs as well, to show that the components passed over are not enabled or updated
        // late.
        tw.Step();
        for (const std::string& line : log) EXPECT_NE(line, "label.OnEnable");
        for (const std::string& line : log) EXPECT_NE(line, "later.OnEnable");
        for (const std::string& line : log) EXPECT_NE(line, "label.Update");
    }
}

}  // namespace
