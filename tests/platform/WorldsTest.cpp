// Worlds side by side: each world's registry of components by type, the running world that a lookup
// without a world asks (every entry point that runs components marks it), the persistent build that
// keeps objects across loads, the services the first load builds once, and serials left unused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Empty on purpose: the registry tells them apart by their type alone.
struct Music : Component {};
struct Saves : Component {};

TEST(InstanceRegistry, EachTypeHasItsOwnSlotAndAComponentThatGoesClearsOnlyItself) {
    TestWorld tw;
    auto* music = tw.world.CreateObject("music")->AddComponent<Music>();
    auto* saves = tw.world.CreateObject("saves")->AddComponent<Saves>();
    auto* later = tw.world.CreateObject("later")->AddComponent<Music>();
    InstanceRegistry& r = tw.world.instances;
    // Adding a component does not register it, so the slot stays empty until Set is called.
    EXPECT_EQ(r.Get<Music>(), nullptr);
    r.Set(music);
    r.Set(saves);
    EXPECT_EQ(r.Get<Music>(), music);
    EXPECT_EQ(r.Get<Saves>(), saves);
    r.Set(later);
    EXPECT_EQ(r.Get<Music>(), later) << "the latest registered answers";
    // Clear empties the slot only if it still holds the component given. Here it holds the later
    // one, so the older component, going after its replacement came, must not take the replacement
    // away.
    r.Clear(music);
    EXPECT_EQ(r.Get<Music>(), later) << "not music's registration any more";
    r.Clear(later);
    EXPECT_EQ(r.Get<Music>(), nullptr);
    EXPECT_EQ(r.Get<Saves>(), saves);
    TestWorld other;
    EXPECT_EQ(other.world.instances.Get<Saves>(), nullptr) << "every world has a registry of its own";
}

TEST(RunningWorld, TheOnlyLiveWorldAnswersAndWithTwoOnlyAScopeDoes) {
    EXPECT_EQ(World::Current(), nullptr) << "no world lives";
    // Held by pointer so that it can be destroyed while the second world still lives, which the
    // scoping of plain locals would not allow.
    auto first = std::make_unique<TestWorld>();
    EXPECT_EQ(World::Current(), &first->world);
    {
        TestWorld second;
        EXPECT_EQ(World::Current(), nullptr) << "two live and neither runs code";
        {
            const WorldScope inFirst(first->world);
            EXPECT_EQ(World::Current(), &first->world);
            {
                const WorldScope inSecond(second.world);
                EXPECT_EQ(World::Current(), &second.world) << "the innermost scope";
            }
            EXPECT_EQ(World::Current(), &first->world) << "a closing scope gives back the one around it";
        }
        EXPECT_EQ(World::Current(), nullptr);
        // No scope is open here, so the answer changes from none to the second world purely
        // because the number of live worlds drops from two to one.
        first.reset();
        EXPECT_EQ(World::Current(), &second.world) << "the other one went: the only live world";
    }
    EXPECT_EQ(World::Current(), nullptr);
}

// Records the running world in every hook, and in the callbacks it is handed.
struct Witness : Component {
    std::vector<std::string>* out = nullptr;
    World* expected = nullptr;
    Witness(std::vector<std::string>* o, World* w) : out(o), expected(w) {}
    // Notes the hook's name, and adds a mark if the running world is not the one this component
    // belongs to. The tests search for that mark, so a failure shows which hook ran under the
    // wrong world or under none.
    void See(const char* hook) {
        out->push_back(std::string(hook) + (World::Current() == expected ? "" : " ELSEWHERE"));
    }
    void Awake() override { See("Awake"); }
    void OnEnable() override { See("OnEnable"); }
    void Start() override {
        See("Start");
        // The two callbacks are noted under names of their own, so that a world lost in a callback
        // is not mistaken for one lost in Start.
        Invoke("later", 0.0f, [this] { See("Invoke"); });
        world().Post(lifeRef(), [this] { See("Post"); });
    }
    void Update() override { See("Update"); }
    void OnDisable() override { See("OnDisable"); }
    void OnDestroy() override { See("OnDestroy"); }
    void OnApplicationQuit() override { See("OnApplicationQuit"); }
    void OnApplicationFocus(bool) override { See("OnApplicationFocus"); }
    void OnApplicationPause(bool) override { See("OnApplicationPause"); }
    bool OnBackRequested() override {
        See("OnBackRequested");
        return true;
    }
};

// With two live worlds, whatever runs a component of the second one (its frame, its scene loads, the
// changes made to its objects from outside any frame, its quit and teardown) runs it as the second
// world's code: its hooks never find no world, nor the first one.
TEST(RunningWorld, EveryEntryPointThatRunsComponentsRunsThemAsTheirWorldsCode) {
    std::vector<std::string> seen;  // outlives both worlds, whose teardown still reports
    // The first world has to stay alive throughout. With only one live world, World::Current()
    // would answer it even where an entry point forgot to mark it, and the test would pass without
    // proving anything.
    TestWorld first;
    first.world.CreateObject("busy")->AddComponent<Witness>(&seen, &first.world);
    auto second = std::make_unique<TestWorld>();
    World& w = second->world;
    // These run with the first load, so the first action below covers the services' hooks as well
    // as the scene's.
    w.SetServices([&](World& s) {
        s.CreateObject("service")->AddComponent<Witness>(&seen, &w);
        // Inactive from the start, so that moving an active object under it switches that object
        // off. This is what gives the reparent action a hook to record.
        s.CreateObject("hidden")->SetActive(false);
    });
    w.RegisterScene("Scene", [&](World& s) { s.CreateObject("inScene")->AddComponent<Witness>(&seen, &w); });
    // The order matters. The early actions make the objects named added, built and instance, which
    // later ones look up by name; the load in a frame comes after those lookups because it
    // replaces the scene they live in. Teardown must stay last, since it destroys the world that w
    // refers to.
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"load", [&] { w.LoadSceneImmediately(0); }},
        {"add outside a frame", [&] { w.CreateObject("added")->AddComponent<Witness>(&seen, &w); }},
        {"build scope",
         [&] {
             w.BeginBuild();
             w.CreateObject("built")->AddComponent<Witness>(&seen, &w);
             w.EndBuild();
         }},
        {"template",
         [&] {
             w.Instantiate([&](World& s, Transform* parent) {
                 GameObject* go = s.CreateObject("instance", parent);
                 go->AddComponent<Witness>(&seen, &w);
                 return go;
             });
         }},
        {"frames", [&] { second->Step(3); }},
        {"hide and show",
         [&] {
             // Switching the whole object off and on reaches the hooks through the object; the
             // next action does the same through the component alone.
             w.FindObject("added")->SetActive(false);
             w.FindObject("added")->SetActive(true);
         }},
        {"disable and enable",
         [&] {
             w.FindObject("built")->GetComponent<Witness>()->SetEnabled(false);
             w.FindObject("built")->GetComponent<Witness>()->SetEnabled(true);
         }},
        {"reparent", [&] { w.FindObject("instance")->transform().SetParent(&w.FindObject("hidden")->transform()); }},
        {"focus and pause",
         [&] {
             w.SetApplicationFocus(false);
             w.SetApplicationPause(true);
         }},
        {"back", [&] { w.RequestBack(); }},
        {"scene load in a frame",
         [&] {
             // The load is only asked for here and happens while the world steps, unlike the
             // immediate load of the first action.
             w.LoadScene("Scene");
             second->Step(2);
         }},
        {"quit", [&] { w.Quit(); }},
        {"teardown",
         [&] {
             w.CreateObject("last")->AddComponent<Witness>(&seen, &w);
             second.reset();
         }},
    };
    for (const auto& [label, act] : actions) {
        SCOPED_TRACE(label);
        // Each action starts with an empty record, so the check that something ran cannot be met
        // by what an earlier action left behind.
        seen.clear();
        act();
        EXPECT_FALSE(seen.empty()) << "something ran";
        for (const std::string& s : seen) EXPECT_EQ(s.find("ELSEWHERE"), std::string::npos) << s;
    }
}

TEST(PersistentBuild, RootsMadeInsideItAndTheirSubtreesOutliveEverySceneLoadAndWakeWhenTheBuildEnds) {
    std::vector<std::string> seen;
    TestWorld tw;
    tw.world.RegisterScene("A", [](World& w) { w.CreateObject("inA"); });
    tw.world.RegisterScene("B", [](World& w) { w.CreateObject("inB"); });
    tw.world.LoadSceneImmediately(0);
    GameObject* kept = nullptr;
    tw.world.BuildPersistent([&](World& w) {
        kept = w.CreateObject("kept");
        w.CreateObject("child", &kept->transform())->AddComponent<Witness>(&seen, &w);
        EXPECT_TRUE(seen.empty()) << "nothing wakes before the build ends";
    });
    // Only the child carries a witness, so there is one pair of entries. Start is absent because
    // no frame has run yet.
    EXPECT_EQ(seen, (std::vector<std::string>{"Awake", "OnEnable"}));
    EXPECT_TRUE(kept->scene()->persistent);
    EXPECT_TRUE(tw.world.FindObject("child")->scene()->persistent);
    // A handle is compared as well as the address, because a raw pointer alone could not tell
    // whether its object had been destroyed in the meantime.
    const Ref<GameObject> handle(kept);
    // Scene A is the active one at this point, so starting with B makes each load a real change of
    // scene, with a return to A in between.
    for (const char* scene : {"B", "A", "B"}) {
        tw.world.LoadScene(scene);
        tw.Step();
        EXPECT_EQ(tw.world.activeScene().name, scene);
        EXPECT_EQ(handle.Get(), kept) << "still the same object after loading " << scene;
    }
    EXPECT_NE(tw.world.FindObject("child"), nullptr);
    // The last load was B, so an object of scene A must be gone. This shows that the loads do drop
    // ordinary roots, and that the kept ones survived because of the persistent build.
    EXPECT_EQ(tw.world.FindObject("inA"), nullptr);
    GameObject* after = tw.world.CreateObject("after");
    EXPECT_FALSE(after->scene()->persistent) << "roots made after the build belong to the scene again";
}

// The services come once, with the first load: after its scene event, ahead of the scene's builder in
// the same build scope, so that they wake first; later loads neither build nor drop them.
TEST(PersistentBuild, ServicesAreBuiltOnceByTheFirstLoadAheadOfItsScene) {
    std::vector<std::string> order;
    TestWorld tw;
    struct Named : Component {
        std::vector<std::string>* out;
        std::string name;
        Named(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
        void Awake() override { out->push_back(name + ".Awake"); }
    };
    int built = 0;
    tw.world.SetServices([&](World& w) {
        ++built;
        // The count is taken while the services are being built, so a 1 in the text proves that
        // the scene event was already written by then.
        order.push_back("services (scene events: " + std::to_string(tw.CountEvents("scene")) + ")");
        w.CreateObject("Service")->AddComponent<Named>(&order, "service");
    });
    for (const char* name : {"First", "Second"})
        tw.world.RegisterScene(name, [&order, name](World& w) {
            order.push_back(std::string("builder ") + name);
            w.CreateObject("inScene")->AddComponent<Named>(&order, name);
        });
    tw.world.LoadSceneImmediately(0);
    // Both builders run before either component wakes, which shows that they share one build
    // scope. Within it the service wakes first because it was created first.
    EXPECT_EQ(order, (std::vector<std::string>{"services (scene events: 1)", "builder First", "service.Awake",
                                               "First.Awake"}));
    const Ref<GameObject> service(tw.world.FindObject("Service"));
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->scene()->persistent);
    // Going back to First matters: loading the scene that once brought the services must not build
    // them again.
    for (const char* name : {"Second", "First"}) {
        tw.world.LoadScene(name);
        tw.Step();
    }
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(service) << "the same object after two more loads";
}

TEST(Serials, SkippedSerialsNumberTheNextObjectsAsIfThatManyHadComeFirst) {
    TestWorld tw;
    const uint64_t first = tw.world.CreateObject("a")->serial();
    // With a first serial of 1, the nine skipped are 2 to 10 and the next object gets 11, which is
    // first + 10.
    tw.world.SkipSerials(9);
    EXPECT_EQ(tw.world.CreateObject("b")->serial(), first + 10);
    tw.world.BeginSideObjects();
    const uint64_t side = tw.world.CreateObject("side")->serial();
    tw.world.EndSideObjects();
    EXPECT_GT(side, first + 1000) << "side objects keep their own range";
    // Only one more than b's serial: the side object made in between used up none of the ordinary
    // numbers.
    EXPECT_EQ(tw.world.CreateObject("c")->serial(), first + 11);
}

}  // namespace
